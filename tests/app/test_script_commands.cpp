// The script's commands: label arguments, groups, party lines, forced
// listens, the operating configuration, sending a file, key assignments.
#include "tests/app/test_script_fixture.h"

#include "model/LabelIds.h"

namespace {

using ScriptCommands = ScriptTest;

// ---- label arguments ----------------------------------------------------------------------

TEST_F(ScriptCommands, LabelArgumentsAreMatchedByTheirFirstFiveCharacters) {
    struct Case {
        const char* text;
        int id;
    } cases[] = {
        {"ST1", 1},       {"ABCDEFG", 5}, {"ABCDE", 5}, {"ABC", 0},  {"st1", 0},
        {"LS6", 6},       {"TK6", 6},     {"PL 1", 201}, {"PL1", 202}, {"GRP01", 265},
        {"", 0},          {"ST1 ", 0},
    };
    // One table answers every lookup, as in a run.
    CScriptLabels labels;
    for (const Case& c : cases) EXPECT_EQ(labels.Find(working, c.text), c.id) << '"' << c.text << '"';
}

// A label can be blank, and a plain comparison would then let an empty or left-out argument pick
// it. Find must answer 0 instead.
TEST_F(ScriptCommands, EmptyArgumentDoesNotPickABlankLabel) {
    working.SetLabelText(203, "");
    EXPECT_EQ(working.GetLabelText(203), "");
    EXPECT_EQ(CScriptLabels().Find(working, ""), 0);
}

// The status is 1 because of the third line alone; the two before it still take effect.
TEST_F(ScriptCommands, QuotesKeepBlanksAndWithoutThemBlanksAreDropped) {
    EXPECT_EQ(Run(Body({"AddPartyLineMember(\"PL 1\", ST1)", "AddPartyLineMember(P L 1, ST2)",
                        "AddPartyLineMember(\" PL1\" , \"ST\"5)"})),
              1);
    EXPECT_EQ(working.GetPresetTalk(1, 201), 1) << "\"PL 1\" names the party line PL 1";
    EXPECT_EQ(working.GetPresetTalk(2, 202), 1) << "P L 1 is read as PL1";
    EXPECT_EQ(working.GetPresetTalk(2, 201), 0);
    // The message shows two blanks before PL1: one belongs to its fixed text, the other was kept
    // by the quotes and is why the label was not found.
    EXPECT_EQ(Texts(), std::vector<std::string>{"ERROR:  Label not a valid Party Line:  PL1"});
}

TEST_F(ScriptCommands, CommaAndParenthesisWorkAlsoBetweenQuotes) {
    // "GRP01,ST1)" splits at the comma and ends at the parenthesis although quoted.
    EXPECT_EQ(Run(Body({"AddFixedGroupMember(\"GRP01,ST1)\", ST2)"})), 0);
    EXPECT_EQ(working.IsFixedGroupMember(265, 1), 1);
    // ST2 stands behind the parenthesis that ended the command, so it is ignored and no message is
    // shown.
    EXPECT_EQ(working.IsFixedGroupMember(265, 2), 0);
}

// ---- groups, party lines, forced listens ---------------------------------------------------

TEST_F(ScriptCommands, MembershipCommandsChangeTheImage) {
    working.AddFixedGroupMember(266, 3);
    working.AddPartyLineMember(202, 3);
    working.SetForceListen(3, 1);
    // A read from the frame brings frameImage into the working image, so the prepared state is put
    // into both; otherwise such a read would undo it.
    frame.frameImage.CopyFrom(working);
    // The lines work in order on the same image: ST1 is added to GRP01 and taken out again, so
    // only ST2 is left in it at the end.
    EXPECT_EQ(Run(Body({"AddFixedGroupMember(GRP01, ST1)", "AddFixedGroupMember(GRP01, ST2)",
                        "RemoveFixedGroupMember(GRP01, ST1)", "RemoveFixedGroupMember(GRP02, ST3)",
                        "AddPartyLineMember(PL1, ST1)", "RemovePartyLineMember(PL1, ST3)",
                        "SetLocalForcedListen(ST2, IF4)", "ClearLocalForcedListen(ST3, ST1)"})),
              0);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(working.IsFixedGroupMember(265, 1), 0);
    EXPECT_EQ(working.IsFixedGroupMember(265, 2), 1);
    EXPECT_EQ(working.IsFixedGroupMember(266, 3), 0);
    EXPECT_EQ(working.GetPresetTalk(1, 202), 1);
    // Joining a party line sets both presets of the port, talk and listen.
    EXPECT_EQ(working.GetPresetListen(1, 202), 1);
    EXPECT_EQ(working.GetPresetTalk(3, 202), 0);
    EXPECT_EQ(working.GetForceListen(2, 4), 1);
    EXPECT_EQ(working.GetForceListen(4, 2), 0) << "first argument is the listening port";
    EXPECT_EQ(working.GetForceListen(3, 1), 0);
}

TEST_F(ScriptCommands, ClearCommandsEmptyTheWholeGroupOrPartyLine) {
    // Port 200 lies just below 201, the first party line used here, so a clearing loop that
    // covered only the low ports would be noticed. The second group and the second party line are
    // filled alike to show that they are left alone.
    for (int port : {1, 2, 200}) {
        working.AddFixedGroupMember(265, port);
        working.AddFixedGroupMember(266, port);
        working.AddPartyLineMember(201, port);
        working.AddPartyLineMember(202, port);
    }
    frame.frameImage.CopyFrom(working);
    EXPECT_EQ(Run(Body({"ClearFixedGroup(GRP01)", "ClearPartyLine(\"PL 1\")"})), 0);
    for (int port : {1, 2, 200}) {
        EXPECT_EQ(working.IsFixedGroupMember(265, port), 0);
        EXPECT_EQ(working.IsFixedGroupMember(266, port), 1);
        EXPECT_EQ(working.GetPresetTalk(port, 201), 0);
        EXPECT_EQ(working.GetPresetTalk(port, 202), 1);
    }
}

// The arguments are checked from left to right and the first wrong one ends the command: with PL1
// and GRP01 as ports only PL1 is reported. A missing argument is treated as an empty one, which
// gives a message with nothing after the colon.
TEST_F(ScriptCommands, LabelsOfTheWrongKindAreReportedAndSkipped) {
    struct Case {
        std::string line;
        std::string message;
    } cases[] = {
        {"AddFixedGroupMember(PL1, ST1)", "ERROR:  Label not a valid Fixed Group: PL1"},
        {"RemoveFixedGroupMember(NOPE, ST1)", "ERROR:  Label not a valid Fixed Group: NOPE"},
        {"ClearFixedGroup(ST1)", "ERROR:  Label not a valid Fixed Group: ST1"},
        {"AddFixedGroupMember(GRP01, PL1)", "ERROR:  Label not a valid Port: PL1"},
        {"AddFixedGroupMember(GRP01)", "ERROR:  Label not a valid Port: "},
        {"AddPartyLineMember(GRP01, ST1)", "ERROR:  Label not a valid Party Line: GRP01"},
        {"RemovePartyLineMember(PL1, GRP01)", "ERROR:  Label not a valid Port: GRP01"},
        {"ClearPartyLine(ST1)", "ERROR:  Label not a valid Party Line: ST1"},
        {"SetLocalForcedListen(PL1, GRP01)", "ERROR:  Label not a valid Port: PL1"},
        {"SetLocalForcedListen(ST1, GRP01)", "ERROR:  Label not a valid Port: GRP01"},
        {"ClearLocalForcedListen(ABC, ST1)", "ERROR:  Label not a valid Port: ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Messages and sent changes add up over the runs, so both are emptied for each case.
        boxes.Clear();
        frame.sentChanges.clear();
        EXPECT_EQ(Run(Body({c.line})), 1);
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(boxes.Shown()[0].title, "Error!");
        // An error does not stop the run from sending its changes at the end: there is one
        // transfer, here with an empty set.
        ASSERT_EQ(frame.sentChanges.size(), 1u);
        EXPECT_TRUE(frame.sentChanges[0].empty()) << "nothing was changed";
    }
}

// ---- operating configuration and sending a file ---------------------------------------------

TEST_F(ScriptCommands, OperatingConfigurationTakesTheFirstCharacter) {
    struct Case {
        const char* arg;
        int config;  // -1: refused
    } cases[] = {{"1", 0}, {"4", 3}, {"12", 0}, {"3rd", 2}, {"5", -1}, {"0", -1}, {"", -1}, {"#2", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        boxes.Clear();
        frame.operatingConfigs.clear();
        int status = Run(Body({std::string("SetOperatingConfiguration(") + c.arg + ")"}));
        if (c.config < 0) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(Texts(), std::vector<std::string>{std::string("ERROR: Invalid Configuration #: ") + c.arg});
            EXPECT_TRUE(frame.operatingConfigs.empty());
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(frame.operatingConfigs, std::vector<int>{c.config});
        }
    }
    // Unlike the key commands, this one does not make the program go on-line first.
    EXPECT_EQ(frame.goOnLineCalls, 0);
}

TEST_F(ScriptCommands, FailedOperatingConfigurationFailsTheRun) {
    frame.setOperatingResult = 0;
    EXPECT_EQ(Run(Body({"SetOperatingConfiguration(2)"})), 1);
    // The command did reach the frame, with 2 passed on as 1; the status of 1 comes from the
    // frame's refusal alone.
    EXPECT_EQ(frame.operatingConfigs, std::vector<int>{1});
}

// Prepares two configurations that are easy to tell apart: one saved to disk with the label FILE1,
// the other being the working image with its own frame name and template name. The tests can then
// see which of them was sent and that the working one was not replaced.
class SendCfgFile : public ScriptTest {
protected:
    std::string path;
    CConfigImage file{1};

    void SetUp() override {
        ScriptTest::SetUp();
        file.SetLabelText(1, "FILE1");
        file.SetFrameModel(2);
        // The blank in the name makes the quotes needed: without them the script would drop it and
        // look for "otherconfig.cfg".
        path = dir.file("other config.cfg");
        std::string reason;
        ASSERT_EQ(file.SaveConfigFile(path, &reason), 1) << reason;
        working.SetFrameName("PC FRAME");
        working.SetTemplateFileName("/work/current.cfg");
        // The snapshot must equal the working image before the run, since a test below compares
        // both with the same copy.
        snapshot.CopyFrom(working);
    }
    // Builds the command with the path in quotes, so that blanks in it survive.
    std::string Line(const std::string& config, const std::string& p) {
        return "SendCfgFileToFrame(" + config + ", \"" + p + "\")";
    }
};

TEST_F(SendCfgFile, FileGoesToTheFrameAndTheWorkingImageStays) {
    // Taken by value before the run, so that it can show any change to the working image or the
    // snapshot.
    const CConfigImage before = working;
    EXPECT_EQ(Run(Body({Line("3", path)})), 0);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(frame.sentConfigs, std::vector<int>{2});
    ASSERT_EQ(frame.sentImages.size(), 1u);
    const CConfigImage& sent = frame.sentImages[0];
    EXPECT_EQ(sent.GetLabelText(1), "FILE1");
    // The sent image carries the path it was loaded from as its template name, while the working
    // image keeps "/work/current.cfg".
    EXPECT_EQ(sent.GetTemplateFileName(), path);
    EXPECT_EQ(sent.GetFrameModel(), 0) << "model as the four-configuration frame keeps it";
    // Code that reaches the configuration through the global pointer must find the working image
    // again once the command is done.
    EXPECT_EQ(g_pConfig, &working);
    EXPECT_TRUE(working == before);
    EXPECT_TRUE(snapshot == before);
    EXPECT_EQ(frame.goOnLineCalls, 0);
}

TEST_F(SendCfgFile, LabelsReadFromTheFrameDuringTheRunNameTheirPortsFromThenOn) {
    // On-line, both commands read the operating configuration again, in
    // which port 1 is NEW1: later lines find it by that name only.
    const std::string cases[] = {"SetOperatingConfiguration(1)", Line("1", path)};
    for (const std::string& line : cases) {
        SCOPED_TRACE(line);
        // The previous pass left NEW1 in the working image, so the old names are put back before
        // the two images are made to differ.
        boxes.Clear();
        working.SetLabelText(1, "ST1", 1);
        working.SetLabelText(1, "ST1", 2);
        snapshot.CopyFrom(working);
        frame.frameImage.CopyFrom(working);
        frame.frameImage.SetLabelText(1, "NEW1", 1);
        frame.frameImage.SetLabelText(1, "NEW1", 2);
        frame.onLine = true;
        // The first line still finds port 1 as ST1. After the read the port answers to NEW1, so
        // the last line fails and port 1 stays in the group. Names remembered from before the read
        // would let ST1 be found again and remove it.
        EXPECT_EQ(Run(Body({"AddFixedGroupMember(GRP01, ST1)", line, "AddFixedGroupMember(GRP01, NEW1)",
                            "RemoveFixedGroupMember(GRP01, ST1)"})),
                  1);
        EXPECT_EQ(Texts(), std::vector<std::string>{"ERROR:  Label not a valid Port: ST1"});
        EXPECT_EQ(working.GetLabelText(1), "NEW1");
        EXPECT_EQ(working.IsFixedGroupMember(265, 1), 1);
    }
}

// The model sent follows the kind of frame, not the file: here a file with 0 is sent as 2, while
// in the test above a file with 2 is sent as 0. The change is made on the image in memory, which
// the comparison of the bytes proves.
TEST_F(SendCfgFile, TwoConfigurationFrameGetsItsModelWithoutTouchingTheFile) {
    file.SetFrameModel(0);
    ASSERT_EQ(file.SaveConfigFile(path), 1);
    const std::string bytes = testsupport::ReadFile(path);
    frame.twoConfig = true;
    EXPECT_EQ(Run(Body({Line("1", path)})), 0);
    ASSERT_EQ(frame.sentImages.size(), 1u);
    EXPECT_EQ(frame.sentImages[0].GetFrameModel(), 2);
    EXPECT_EQ(testsupport::ReadFile(path), bytes);
}

TEST_F(SendCfgFile, RefusalsShowTheirMessageAndSendNothing) {
    // A file that does not exist, a configuration number beyond 4 and a left-out file name: each
    // is found out before anything goes to the frame.
    struct Case {
        std::string line;
        std::string message;
    } cases[] = {
        {Line("2", dir.file("missing.cfg")), "ERROR: Invalid Configuration File: " + dir.file("missing.cfg")},
        {Line("5", path), "ERROR: Invalid Configuration #: 5"},
        {"SendCfgFileToFrame(1)", "ERROR: Invalid Configuration File: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        boxes.Clear();
        EXPECT_EQ(Run(Body({c.line})), 1);
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
        // The list is not emptied between the cases, because it has to stay empty through all of
        // them.
        EXPECT_TRUE(frame.sentConfigs.empty());
        EXPECT_EQ(g_pConfig, &working);
    }
}

TEST_F(SendCfgFile, FailedTransferIsReported) {
    frame.sendConfigurationResult = 0;
    // The second command is there to show that a failed transfer does not end the script. The run
    // as a whole still returns 1.
    EXPECT_EQ(Run(Body({Line("4", path), "SetOperatingConfiguration(4)"})), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"ERROR: Could not transfer Configuration to frame!"});
    EXPECT_EQ(frame.sentConfigs, std::vector<int>{3});
    EXPECT_EQ(frame.operatingConfigs, std::vector<int>{3}) << "the run goes on";
    EXPECT_EQ(g_pConfig, &working);
}

// The frame took the command, but the working image could not be read again:
// the program is off-line and the script's later edits never reach the frame.
TEST_F(SendCfgFile, AFailedReadOfTheOperatingConfigurationFailsTheRun) {
    for (const std::string& line : {std::string("SetOperatingConfiguration(2)"), Line("1", path)}) {
        SCOPED_TRACE(line);
        // Set anew for each command, because the failed read leaves the frame off-line. The count
        // is reset for the same reason: one read is expected per run.
        frame.onLine = true;
        frame.rereadWorks = false;
        frame.rereads = 0;
        EXPECT_EQ(Run(Body({line})), 1);
        EXPECT_EQ(frame.rereads, 1);
        EXPECT_FALSE(frame.onLine);
    }
}

// ---- key assignments ------------------------------------------------------------------------

class KeyCommands : public ScriptTest {
protected:
    // Runs one statement on an image that is already the frame's.
    int Statement(const std::string& line) {
        // Set before each statement, because key commands go on-line first when the frame is not.
        // The boxes are emptied as well, so Texts() holds the messages of this statement only.
        frame.onLine = true;
        boxes.Clear();
        return Run(Body({line}));
    }
};

// Keys are numbered through all panels of a station, and prefix and number must belong together:
// ST3 takes XP33 to XP42 and AP43 to AP62, so XP43 and AP42 are both refused. Which prefixes are
// accepted depends on the station: ST1 has no SWAP keys, ST2 has 17 to 28. Case does not matter,
// but MAIN0001 is refused although its value is 1.
TEST_F(KeyCommands, KeyArgumentsAreCheckedAgainstTheStationsPanels) {
    struct Case {
        const char* station;
        const char* key;
        bool valid;
    } cases[] = {
        {"ST1", "MAIN1", true},   {"ST1", "main12", true}, {"ST1", "MAIN13", false}, {"ST1", "MAIN0", false},
        {"ST1", "SWAP17", false}, {"ST2", "MAIN12", true}, {"ST2", "MAIN13", false}, {"ST2", "SWAP17", true},
        {"ST2", "Swap28", true},  {"ST2", "SWAP29", false}, {"ST2", "XP33", false},  {"ST3", "XP33", true},
        {"ST3", "XP42", true},    {"ST3", "XP43", false},  {"ST3", "AP43", true},    {"ST3", "ap62", true},
        {"ST3", "AP63", false},   {"ST3", "AP42", false},  {"ST1", "MAIN", false},   {"ST1", "MAIN1x", false},
        {"ST1", "KEY1", false},   {"ST1", "MAIN0001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.station) + " " + c.key);
        int status = Statement(std::string("SetKeyAssignment(") + c.station + ", " + c.key + ", LISTEN, IF4)");
        if (c.valid) {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(Texts().empty());
        } else {
            EXPECT_EQ(status, 1);
            // The message repeats the key as it was typed, not in the form used for the
            // comparison.
            EXPECT_EQ(Texts(), std::vector<std::string>{std::string("ERROR: Invalid Station Key: ") + c.key});
        }
    }
}

TEST_F(KeyCommands, RefusedArgumentsShowTheirMessages) {
    working.SetLabelText(300, "SPARE");  // a control that is not defined
    // Each line has one wrong argument, so its message shows which check refused it. IF4 is a
    // valid port elsewhere but not a station. SPARE has a label text, yet it is refused because a
    // label alone does not make a control. LISTE shows that a position has to be written in full.
    struct Case {
        std::string line;
        std::string message;
    } cases[] = {
        {"SetKeyAssignment(IF4, MAIN1, TALK1, ST2)", "ERROR: Invalid Station: IF4"},
        {"SetKeyAssignment(PL1, MAIN1, TALK1, ST2)", "ERROR: Invalid Station: PL1"},
        {"SetKeyAssignment(@008, MAIN1, TALK1, ST2)", "ERROR: Invalid Station: @008"},
        {"ClearKeyAssignment(NONE, MAIN1, TALK1)", "ERROR: Invalid Station: NONE"},
        {"SetKeyAssignment(ST1, MAIN1, TALK5, ST2)", "ERROR: Invalid Key Position: TALK5"},
        {"ClearKeyAssignment(ST1, MAIN1, LISTE)", "ERROR: Invalid Key Position: LISTE"},
        {"SetKeyAssignment(ST1, MAIN1, TALK1, NOBODY)", "ERROR: Invalid Assignment Label: NOBODY"},
        {"SetKeyAssignment(ST1, MAIN1, TALK1, SPARE)", "ERROR: Invalid Assignment Label: SPARE"},
        {"SetKeyAssignment(ST1, MAIN1, TALK1, @009)", "ERROR: Invalid Assignment Label: @009"},
    };
    // Copied after SPARE was named, so that only a change made by a refused command can make the
    // images differ.
    const CConfigImage before = working;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Statement(c.line), 1);
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(working == before);
}

// The statements build on each other: talk level 2 can be set on MAIN3 only because the first one
// filled level 1. Setting LISTEN afterwards replaces the listen label and leaves the talk label at
// 4.
TEST_F(KeyCommands, SetAssignmentOnMainAndSwapKeys) {
    EXPECT_EQ(Statement("SetKeyAssignment(ST2, MAIN3, TALK1, IF4)"), 0);
    EXPECT_EQ(working.GetKeyTalkLabel(2, 3, 1), 4);
    EXPECT_EQ(working.GetKeyListenLabel(2, 3), 4) << "talk level 1 also sets the listen label";
    EXPECT_EQ(Statement("SetKeyAssignment(ST2, main3, talk2, ST1)"), 0);
    EXPECT_EQ(working.GetKeyTalkLabel(2, 3, 2), 1);
    EXPECT_EQ(Statement("SetKeyAssignment(ST2, MAIN3, LISTEN, PL1)"), 0);
    EXPECT_EQ(working.GetKeyListenLabel(2, 3), 202);
    EXPECT_EQ(working.GetKeyTalkLabel(2, 3, 1), 4);
    // Swap keys are addressed by their number in the station, so SWAP20 is key 20, and a group may
    // be assigned as well as a port.
    EXPECT_EQ(Statement("SetKeyAssignment(ST2, SWAP20, TALK1, GRP01)"), 0);
    EXPECT_EQ(working.GetKeyTalkLabel(2, 20, 1), 265);
    EXPECT_EQ(working.GetKeyListenLabel(2, 20), 265);
}

TEST_F(KeyCommands, UpperTalkLevelsNeedTheLevelBelow) {
    const CConfigImage before = working;
    EXPECT_EQ(Statement("SetKeyAssignment(ST2, MAIN5, talk2, IF4)"), 0);
    EXPECT_EQ(Statement("SetKeyAssignment(ST2, MAIN5, TALK4, IF4)"), 0);
    EXPECT_TRUE(working == before) << "no level 1: nothing, and no message";
    EXPECT_TRUE(Texts().empty());
    // Fills levels 1 and 2 directly in the image, after which level 3 has the level below that it
    // needs and is accepted.
    working.SetKeyTalkLabel(2, 5, 1, 1);
    working.SetKeyTalkLabel(2, 5, 2, 1);
    EXPECT_EQ(Statement("SetKeyAssignment(ST2, MAIN5, TALK3, IF4)"), 0);
    EXPECT_EQ(working.GetKeyTalkLabel(2, 5, 3), 4);
}

// On these keys TALK2 to TALK4 are valid words without effect: the command returns 0, changes
// nothing and shows no message, both when setting and when clearing.
TEST_F(KeyCommands, PanelKeysTakeOnlyTalk1AndListen) {
    EXPECT_EQ(Statement("SetKeyAssignment(ST3, XP35, TALK1, IF4)"), 0);
    EXPECT_EQ(working.GetKeyTalkLabel(3, 35, 1), 4);
    EXPECT_EQ(working.GetKeyListenLabel(3, 35), 4);
    const CConfigImage before = working;
    EXPECT_EQ(Statement("SetKeyAssignment(ST3, XP35, TALK2, ST1)"), 0);
    EXPECT_EQ(Statement("ClearKeyAssignment(ST3, XP35, TALK3)"), 0);
    EXPECT_EQ(Statement("SetKeyAssignment(ST3, AP44, TALK4, ST1)"), 0);
    EXPECT_TRUE(working == before);
    EXPECT_TRUE(Texts().empty());
}

// An assignment key holds a talk or a listen label. TALK1 therefore leaves the listen label at 0
// here, while on MAIN, SWAP and XP keys it sets both.
TEST_F(KeyCommands, AssignmentKeysAreTalkOrListenKeys) {
    EXPECT_EQ(Statement("SetKeyAssignment(ST3, AP45, TALK1, IF4)"), 0);
    EXPECT_EQ(working.GetKeyTalkLabel(3, 45, 1), 4);
    EXPECT_EQ(working.GetKeyListenLabel(3, 45), 0) << "talk level 1 alone on an assignment key";
    EXPECT_EQ(Statement("SetKeyAssignment(ST3, AP46, LISTEN, IF4)"), 0);
    EXPECT_EQ(working.GetKeyListenLabel(3, 46), 4);
    EXPECT_EQ(working.GetKeyTalkLabel(3, 46, 1), 0);

    // Clearing the listen label of a talk key leaves its talk label.
    EXPECT_EQ(Statement("ClearKeyAssignment(ST3, AP45, LISTEN)"), 0);
    EXPECT_EQ(working.GetKeyTalkLabel(3, 45, 1), 4);
    EXPECT_EQ(Statement("ClearKeyAssignment(ST3, AP46, LISTEN)"), 0);
    EXPECT_EQ(working.GetKeyListenLabel(3, 46), 0);
    EXPECT_EQ(Statement("ClearKeyAssignment(ST3, AP45, TALK1)"), 0);
    EXPECT_EQ(working.GetKeyTalkLabel(3, 45, 1), 0);
}

TEST_F(KeyCommands, ClearAssignmentPositions) {
    // Level n gets label n, so a value that moved to another level would be noticed.
    for (int level = 1; level <= 4; ++level) working.SetKeyTalkLabel(2, 7, level, level);
    working.SetKeyListenLabel(2, 7, 201);
    working.SetKeyListenLabel(2, 8, 202);
    working.SetKeyTalkLabel(2, 8, 1, 2);

    EXPECT_EQ(Statement("ClearKeyAssignment(ST2, MAIN7, TALK3)"), 0);
    EXPECT_EQ(working.GetKeyTalkLabel(2, 7, 3), 0);
    // Clearing needs no order and does not close the gap: level 4 keeps its label although level 3
    // below it is now empty.
    EXPECT_EQ(working.GetKeyTalkLabel(2, 7, 4), 4);
    EXPECT_EQ(Statement("ClearKeyAssignment(ST2, MAIN7, TALK1)"), 0);
    EXPECT_EQ(working.GetKeyTalkLabel(2, 7, 1), 0);
    EXPECT_EQ(working.GetKeyListenLabel(2, 7), 0) << "TALK1 clears the listen label too";
    EXPECT_EQ(working.GetKeyTalkLabel(2, 7, 2), 2);
    // Clearing LISTEN works one way only: the talk label stays, whereas clearing TALK1 above
    // removed the listen label as well.
    EXPECT_EQ(Statement("ClearKeyAssignment(ST2, MAIN8, Listen)"), 0);
    EXPECT_EQ(working.GetKeyListenLabel(2, 8), 0);
    EXPECT_EQ(working.GetKeyTalkLabel(2, 8, 1), 2);
}

// Calls Run directly, because Statement would put the frame on-line beforehand and hide the step
// tested here.
TEST_F(KeyCommands, KeyCommandsGoOnLineFirstAndTheirChangesAreSent) {
    EXPECT_EQ(Run(Body({"SetKeyAssignment(ST2, MAIN1, TALK1, IF4)"})), 0);
    EXPECT_EQ(frame.goOnLineCalls, 1);
    ASSERT_EQ(frame.sentChanges.size(), 1u);
    // Only the part of the configuration that was changed is named for sending.
    EXPECT_EQ(frame.sentChanges[0], std::set<std::string>{"StationKeys"});
}

}  // namespace
