// A command line of any arguments (the input split at NUL bytes): the
// switches land where a reading of the rules puts them, every invalid switch
// gets its one box, and the two jobs take their argument as it stands: /F
// finds only one of the 20 type names, exactly as written, and /S only a
// function whose header holds the name.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScriptFile.h"
#include "framelink/FirmwareDownload.h"
#include "framelink/FirmwareTable.h"
#include "framelink/SerialLink.h"
#include "fuzz/FuzzSupport.h"
#include "model/ConfigImage.h"
#include "platform/MessageBox.h"

namespace {

// Splitting stops at this many arguments, and whatever the input holds beyond them is ignored.
constexpr std::size_t kMaxArguments = 64;

// What the rules say the arguments mean.
struct Reading {
    bool expert = false, linking = false, demo = false, keepSplash = false;
    std::string firmware, function;
    std::vector<std::string> boxes;
};

// A second reading of the rules, written apart from the parser so that the two can be compared. A
// plain argument goes to the job switch still pending, which stays pending afterwards: "/F", "a",
// "b" leaves "b" as the type. The switches X, K, D and L don't disturb it, but an invalid one
// clears it.
Reading Read(const std::vector<std::string>& args) {
    Reading r;
    char pending = 0;
    for (const std::string& a : args) {
        const bool flag = !a.empty() && (a[0] == '/' || a[0] == '-');
        if (!flag) {
            if (pending == 'F') r.firmware = a;
            if (pending == 'S') r.function = a;
            continue;
        }
        // Only the second character counts, and case matters: "/Xyz" is X, "/x" is invalid. A lone
        // "/" gives NUL, which ends in the invalid branch.
        const char letter = a.size() > 1 ? a[1] : '\0';
        if (letter == 'X') r.expert = true;
        else if (letter == 'K') r.linking = true;
        else if (letter == 'D') r.demo = true;
        else if (letter == 'L') r.keepSplash = true;
        else if (letter == 'F' || letter == 'S') pending = letter;
        else {
            pending = 0;
            // The box shows "/" even when the argument began with "-".
            r.boxes.push_back(std::string("/") + (letter ? std::string(1, letter) : "") +
                              "\n\nInvalid command line parameter!\n");
        }
    }
    return r;
}

// Never reached: a job that needs the frame fails.
class NoFrame : public IScriptFrame {
public:
    bool IsOnLine() const override { return false; }
    bool IsTwoConfigFrame() const override { return false; }
    void GoOnLine() override {}
    int SetOperatingConfiguration(int) override { return 0; }
    int SendConfiguration(int) override { return 0; }
    int SendChanges() override {
        // A negated string literal is false, so reaching this line aborts and prints the text.
        FUZZ_CHECK(!"changes sent while off-line");
        return 0;
    }
    int IdentifyFrame() override { return 0; }
    int OperatingConfig() const override { return 0; }
    void ReadOperatingConfigurationAgain() override { FUZZ_CHECK(!"re-read while off-line"); }
    bool FrameGone() const override { return false; }
};

// These headers are repeated as literals in the check of the script job; change both together.
constexpr const char* kScript =
    "Alpha()\r\n{\r\n}\r\n"
    "Beta(Gamma)\r\n{\r\n}\r\n";

// A program folder with a SCRIPT.TXT and FIRMWARE.INI whose one type has its file.
const std::string& ProgramDir() {
    // Written once per process, on first use. Each temporary stream closes at the end of its
    // statement, so the files are complete before anything reads them.
    static const std::string dir = [] {
        const std::string d = fuzz::Scratch().path().string() + "/";
        std::ofstream(d + CScriptFile::kFileName, std::ios::binary) << kScript;
        std::ofstream(d + "FIRMWARE.INI", std::ios::binary) << "[QMC-H6]\r\nFilename=h6.bin\r\n";
        std::ofstream(d + "h6.bin", std::ios::binary) << "firmware";
        return d;
    }();
    return dir;
}

bool IsTypeName(const std::string& name) {
    for (const FirmwareType& t : FirmwareTypes())
        if (name == t.name) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    const std::string_view text = fuzz::Text(data, size);
    // The "<=" keeps empty arguments at the end: empty input gives one empty argument, and "/X"
    // followed by NUL gives "/X" and "".
    for (std::size_t pos = 0; pos <= text.size() && args.size() < kMaxArguments;) {
        const std::size_t end = std::min(text.find('\0', pos), text.size());
        args.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }

    platform::ScriptedMessageBoxes boxes;
    CAppCommandLineInfo info;
    info.ParseCommandLine(args);
    const Reading expected = Read(args);
    FUZZ_CHECK(info.m_bExpert == expected.expert);
    FUZZ_CHECK(info.m_bLinking == expected.linking);
    FUZZ_CHECK(info.m_bDemoLinkMap == expected.demo);
    FUZZ_CHECK(info.m_bKeepSplash == expected.keepSplash);
    FUZZ_CHECK(info.m_strFirmwareType == expected.firmware);
    FUZZ_CHECK(info.m_strScriptFunction == expected.function);
    // Compares number, order and wording of the boxes.
    FUZZ_CHECK(boxes.Texts() == expected.boxes);

    const std::string& dir = ProgramDir();
    // With both jobs given, only the firmware one runs. An empty name, as from "/S" and "", starts
    // neither.
    if (!info.m_strFirmwareType.empty()) {
        CSerialLink link;
        const LinkPortSettings port {"/nonexistent/orvedit-fuzz-port", 57600, 0};
        const FirmwareOutcome outcome = DownloadFirmware(info.m_strFirmwareType, dir, link, port, nullptr);
        // Only QMC-H6 has a section and a file, so it alone gets as far as the port, whose path
        // does not exist.
        const FirmwareStatus want = info.m_strFirmwareType == "QMC-H6" ? FirmwareStatus::PortFailed
                                    : IsTypeName(info.m_strFirmwareType) ? FirmwareStatus::NoSection
                                                                          : FirmwareStatus::UnknownType;
        FUZZ_CHECK(outcome.status == want);
        FUZZ_CHECK(!outcome.message.empty());
        FUZZ_CHECK(outcome.blocksAcknowledged == 0);
    } else if (!info.m_strScriptFunction.empty()) {
        // The images are kept across inputs, so the comparison with the untouched third one also
        // guards the next input's starting state.
        static auto working = std::make_unique<CConfigImage>(1);
        static auto snapshot = std::make_unique<CConfigImage>(1);
        static const auto pristine = std::make_unique<CConfigImage>(1);
        g_pConfig = working.get();
        g_pConfigSnapshot = snapshot.get();
        // Drops the boxes of the parsing. With "/Q", "/S", "Alpha" the one for /Q would otherwise
        // be counted against the script.
        boxes.Clear();
        NoFrame frame;
        CScriptFile script(frame, dir);
        const int result = script.RunScriptFile(info.m_strScriptFunction);
        const std::string& name = info.m_strScriptFunction;
        // Any part of a header matches: "Gamma" finds the second function, "alpha" finds none and
        // costs one box.
        const bool found = std::string_view("Alpha()").find(name) != std::string_view::npos ||
                           std::string_view("Beta(Gamma)").find(name) != std::string_view::npos;
        FUZZ_CHECK(result == (found ? 0 : 1));
        FUZZ_CHECK(boxes.Shown().size() == (found ? 0u : 1u));
        // The two functions change nothing.
        FUZZ_CHECK(*working == *pristine && *snapshot == *pristine);
        // Keeps these images from being seen by a later input that takes the firmware branch.
        g_pConfig = nullptr;
        g_pConfigSnapshot = nullptr;
    }
    return 0;
}
