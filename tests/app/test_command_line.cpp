/*
 * Feeds a table of argument lists to the command line parser and compares the stored names, the
 * flags and the message boxes. Each row has its own parser and its own scripted boxes, so nothing
 * carries over. The rows fix the rules for a switch that waits for a name: other valid switches
 * may stand between, a later plain argument replaces an earlier one, and an invalid letter ends
 * the waiting.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "platform/MessageBox.h"

namespace {

// The rows are filled by position, so a new or moved field has to be changed in each of them.
struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string firmware, script;
    bool expert, linking, demo, keepSplash;
    std::vector<std::string> boxes;
};

// The rejected argument is put in front, as in "/Q" followed by this text.
const std::string kInvalid = "\n\nInvalid command line parameter!\n";

}  // namespace

TEST(CommandLine, SwitchesArgumentsAndInvalidLetters) {
    const Case cases[] = {
        {"no arguments", {}, "", "", false, false, false, false, {}},
        {"all plain switches, both switch characters", {"/X", "-K", "/D", "-L"}, "", "", true, true, true, true, {}},
        {"only the first letter counts", {"/Xtra"}, "", "", true, false, false, false, {}},
        {"firmware type", {"/F", "SCC"}, "SCC", "", false, false, false, false, {}},
        {"second plain argument after /F wins", {"/F", "ONE", "TWO"}, "TWO", "", false, false, false, false, {}},
        {"/X between /F and its type", {"/F", "/X", "TYPE"}, "TYPE", "", true, false, false, false, {}},
        {"invalid letter drops the pending /F", {"/F", "/Q", "TYPE"}, "", "", false, false, false, false, {"/Q" + kInvalid}},
        {"lower case is invalid", {"/s", "NAME"}, "", "", false, false, false, false, {"/s" + kInvalid}},
        {"script function", {"-S", "MYFUNC"}, "", "MYFUNC", false, false, false, false, {}},
        {"both jobs are kept", {"/F", "TYPE", "/S", "NAME"}, "TYPE", "NAME", false, false, false, false, {}},
        {"a file name alone is ignored", {"studio.cfg"}, "", "", false, false, false, false, {}},
        {"a lone switch character", {"/"}, "", "", false, false, false, false, {"/" + kInvalid}},
    };
    for (const Case& c : cases) {
        // Must exist before the parsing, because an invalid letter shows its box at once.
        platform::ScriptedMessageBoxes boxes;
        CAppCommandLineInfo info;
        info.ParseCommandLine(c.args);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(info.m_strFirmwareType, c.firmware);
        EXPECT_EQ(info.m_strScriptFunction, c.script);
        EXPECT_EQ(info.m_bExpert, c.expert);
        EXPECT_EQ(info.m_bLinking, c.linking);
        EXPECT_EQ(info.m_bDemoLinkMap, c.demo);
        EXPECT_EQ(info.m_bKeepSplash, c.keepSplash);
        EXPECT_EQ(boxes.Texts(), c.boxes);
        for (const auto& box : boxes.Shown()) EXPECT_EQ(box.title, "ORVEDIT");
    }
}
