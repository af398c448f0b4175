// Every send and read path against a simulated frame that fails one message
// (all its attempts) at each command frame of the exchange in turn, for each
// kind of fault. After every run:
// - no stored configuration changed but those the path writes to;
// - a path that reported success left the frame exactly as a run without
//   faults does;
// - while on-line, the program's image of the frame (its snapshot) is what
//   the frame stores in its operating configuration, and the working image
//   differs from it only by changes not yet sent;
// - a send of changes that failed part-way leaves the program off-line with
//   the changes, and says so in its one message;
// - no file holds anything of a failed read;
// - a failure is told in exactly one message box, and a run that reported
//   success shows none (going on-line may tell a failed link-data read); what
//   the message says of the frame is true of it.
//
// By default a sample of the positions runs; ORVEDIT_SWEEP=full runs them all.
#include <QComboBox>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "app/FrameSequencesImpl.h"
#include "app/ScriptRunner.h"
#include "app/EditorSheetBase.h"
#include "app/TransfersDlg.h"
#include "configure/ConfigureInstall.h"
#include "framelink/CommandQueue.h"
#include "framelink/SerialLink.h"
#include "framelink/TransferActions.h"
#include "model/CodeTables.h"
#include "model/ImageLayout.h"
#include "setup/SetupInstall.h"
#include "tests/app/AppFixture.h"
#include "tests/framesim/FrameSimulator.h"

namespace {

namespace L = model::layout;
using Bytes = std::vector<std::uint8_t>;
using framesim::FaultKind;

constexpr int kReadTimeoutMs = 150;

enum class Path {
    FileToStored,
    FileToOperating,
    SwitchWithEdits,
    ChangesToOperating,
    ReadToFile,
    GoOnLine,
    GoOnLineLinked,     // with the link data of two other frames
    SelectOnLine,       // Transfers, on-line: #2 becomes the operating configuration
    CopyToOperating,    // Transfers, on-line: #3 copied over the operating #1
    DefaultsOperating,  // Transfers, on-line: the operating #1 back to factory defaults
    OpenOnLine,         // Transfers opened on-line: identify and BeginSession
    CopyOnLine,         // Transfers, on-line: #3 copied over #2, which the frame does not operate
    DefaultsOnLine,     // Transfers, on-line: #3 back to factory defaults
    ReadOnLine,         // Transfers, on-line: #2 read into a Computer File
    MemoryOnLine,       // Transfers, on-line: Computer Memory sent to #2
    FileOnLine,         // Transfers, on-line: a Computer File sent to #2
    SelectOffLine,      // Transfers, off-line: #2 becomes the operating configuration
    CopyOffLine,        // Transfers, off-line: #3 copied over #2
    DefaultsOffLine,    // Transfers, off-line: #3 back to factory defaults
};

// Single commands whose failure after the frame acted on them can only be
// told as not confirmed.
bool IsOffLineCommand(Path p) {
    return p == Path::SelectOffLine || p == Path::CopyOffLine || p == Path::DefaultsOffLine;
}

// Transfers paths that start on-line; their faults fall behind the going on-line.
bool StartsOnLine(Path p) {
    return p == Path::SelectOnLine || p == Path::CopyToOperating || p == Path::DefaultsOperating ||
           p == Path::OpenOnLine || p == Path::CopyOnLine || p == Path::DefaultsOnLine || p == Path::ReadOnLine ||
           p == Path::MemoryOnLine || p == Path::FileOnLine;
}

bool ReadsToFile(Path p) { return p == Path::ReadToFile || p == Path::ReadOnLine; }

struct SweepCase {
    Path path;
    FaultKind fault;
};

std::string PathName(Path p) {
    switch (p) {
        case Path::FileToStored: return "file_to_stored";
        case Path::FileToOperating: return "file_to_operating";
        case Path::SwitchWithEdits: return "switch_with_edits";
        case Path::ChangesToOperating: return "changes_to_operating";
        case Path::ReadToFile: return "read_to_file";
        case Path::GoOnLine: return "go_on_line";
        case Path::GoOnLineLinked: return "go_on_line_linked";
        case Path::SelectOnLine: return "select_on_line";
        case Path::CopyToOperating: return "copy_to_operating";
        case Path::DefaultsOperating: return "defaults_operating";
        case Path::OpenOnLine: return "open_on_line";
        case Path::CopyOnLine: return "copy_on_line";
        case Path::DefaultsOnLine: return "defaults_on_line";
        case Path::ReadOnLine: return "read_on_line";
        case Path::MemoryOnLine: return "memory_on_line";
        case Path::FileOnLine: return "file_on_line";
        case Path::SelectOffLine: return "select_off_line";
        case Path::CopyOffLine: return "copy_off_line";
        case Path::DefaultsOffLine: return "defaults_off_line";
    }
    return "?";
}

std::string FaultName(FaultKind k) {
    switch (k) {
        case FaultKind::Silence: return "silence";
        case FaultKind::Lost: return "lost";
        case FaultKind::BadCheck: return "corrupt";
        case FaultKind::Short: return "short";
        case FaultKind::Late: return "late";
        default: return "other";
    }
}

void PrintTo(const SweepCase& c, std::ostream* os) { *os << PathName(c.path) << "_" << FaultName(c.fault); }

// The parts of the image that the frame stores and a read brings back; per
// port only for the ports in use, as the read asks for no others.
// With `pending`, a byte may also hold what it holds there: a change not yet
// applied (the image) beside what the program last read or sent (the snapshot).
bool SameFrameParts(const std::uint8_t* image, const Bytes& stored, std::string* where, bool withName = true,
                    const std::uint8_t* pending = nullptr) {
    auto same = [&](std::size_t first, std::size_t size) {
        for (std::size_t i = first; i < first + size; ++i)
            if (stored[i] != image[i] && !(pending && stored[i] == pending[i])) return false;
        return true;
    };
    for (const model::Region* r :
         {&L::TalkLabels, &L::ListenLabels, &L::LabelKinds, &L::GlobalLabelOptions, &L::FixedGroupMembers,
          &L::SystemBlock, &L::AttachmentTable, &L::AttachmentFlags, &L::Routes, &L::AutoDialSequences,
          &L::PortPriorities, &L::TemplateFileName}) {
        if (r == &L::TemplateFileName && !withName) continue;
        if (!same(r->first, r->size)) {
            *where = std::string(r->name);
            return false;
        }
    }
    CConfigImage view(0);
    std::copy(stored.begin(), stored.end(), view.Data());
    for (int port = 1; port <= 200; ++port) {
        if (view.GetPortFunction(port) == 0) continue;
        const auto p = static_cast<std::size_t>(port);
        for (const model::Region* r : {&L::PortLabelRelation, &L::StationKeys, &L::PortSettings}) {
            if (!same(r->at(p), r->elementSize)) {
                *where = std::string(r->name) + " of port " + std::to_string(port);
                return false;
            }
        }
    }
    return true;
}

// What the frame holds after a run.
struct FrameState {
    std::array<Bytes, 4> stored;
    int operating = 0;
    bool operator==(const FrameState&) const = default;
};

class ExchangeSweep : public AppTest, public ::testing::WithParamInterface<SweepCase> {
protected:
    std::unique_ptr<framesim::FrameSimulator> frame;
    CFrameSequencesImpl sequences;
    std::unique_ptr<CViewTransferShell> shell;
    std::string filePath, templatePath, userPath, savePath;
    CConfigImage startDocument {1};
    FrameState start;

    void SetUp() override {
        Create(false);
        app->SetFrameSequences(&sequences);
        ASSERT_TRUE(Start({}, false));
        shell = std::make_unique<CViewTransferShell>(app.get());
        // Yes to every question: the paths ask only whether to go on.
        boxes.SetDefaultAnswer(platform::IDYES);

        CConfigImage file(1);
        file.SetLabelText(300, "FILE1");
        file.SetPortFunction(2, model::portfn::Vks880);
        filePath = dir.file("send.cfg");
        ASSERT_EQ(file.SaveConfigFile(filePath), 1);
        CConfigImage templ(1);
        templ.SetLabelText(300, "TMPL1");
        templatePath = dir.file("studio.cfg");
        ASSERT_EQ(templ.SaveConfigFile(templatePath), 1);
        CConfigImage user(1);
        user.SetLabelText(300, "MINE1");
        userPath = dir.file("mine.cfg");
        ASSERT_EQ(user.SaveConfigFile(userPath), 1);
        ASSERT_EQ(startDocument.LoadConfigFile(userPath), 1);
        startDocument.SetTemplateFileName(userPath);
        savePath = dir.file("read.cfg");
    }

    void TearDown() override {
        if (g_pSerialLink) g_pSerialLink->ClosePort();
        AppTest::TearDown();
    }

    // A new frame whose four configurations are told apart, and the program
    // off-line with the user's file, as at the start of every run.
    void NewFrame() {
        if (g_pSerialLink) g_pSerialLink->ClosePort();
        frame = std::make_unique<framesim::FrameSimulator>();
        for (int n = 0; n < 4; ++n) {
            CConfigImage image(1);
            image.SetLabelText(300, "CFG" + std::to_string(n + 1));
            image.SetPortFunction(1, model::portfn::Vks880);
            if (n == 0) image.SetTemplateFileName(templatePath);
            frame->SetImage(n, image.Data());
        }
        app->Settings()->m_strSerialPort = frame->PortPath();
        app->Settings()->m_nBaudRate = 115200;
        app->Settings()->m_nNetworkDelay = 0;
        // Opened here with short waits, which the transactions keep.
        ASSERT_EQ(g_pSerialLink->OpenPort(frame->PortPath(), 115200, 0), 1);
        g_pSerialLink->SetReadTimeout(kReadTimeoutMs);

        g_CommandQueue.DiscardAll();
        app->SetOnLine(false);
        app->SetOperatingConfig(0);
        app->SetTwoConfigFrame(false);
        app->SetLinking(false);
        g_pConfig->CopyFrom(startDocument);
        app->SetFilePath(userPath);
        app->RefreshAfterLoad();
        std::error_code ec;
        std::filesystem::remove(savePath, ec);
        files.savePath = savePath;
        boxes.Clear();
        start = State();
    }

    FrameState State() const {
        FrameState s;
        for (int n = 0; n < 4; ++n) s.stored[static_cast<std::size_t>(n)] = frame->Image(n);
        s.operating = frame->OperatingConfig();
        return s;
    }

    int RunScript(const std::string& body) {
        testsupport::WriteFile(dir.file("SCRIPT.TXT"), "Main()\n{\n" + body + "}\n");
        return RunScriptFunction(*app, "Main");
    }

    // Runs the path; true when it reported success.
    bool RunPath(Path path) {
        const std::string file = "\"" + filePath + "\"";
        switch (path) {
            case Path::FileToStored: return RunScript("  SendCfgFileToFrame(2, " + file + ")\n") == 0;
            case Path::FileToOperating:
                return RunScript("  AddFixedGroupMember(GRP01, @003)\n  SendCfgFileToFrame(1, " + file + ")\n") == 0;
            case Path::SwitchWithEdits:
                return RunScript("  AddFixedGroupMember(GRP01, @003)\n  SetOperatingConfiguration(2)\n"
                                 "  AddFixedGroupMember(GRP02, @004)\n") == 0;
            case Path::ChangesToOperating:
                return RunScript("  AddFixedGroupMember(GRP01, @003)\n  SetLocalForcedListen(@001, @002)\n") == 0;
            case Path::ReadToFile: return TransferToPc(1, kTransferFile, *shell) == TransferOutcome::Done;
            case Path::GoOnLine:
            case Path::GoOnLineLinked:
                View()->OnOnLine();
                return app->IsOnLine();
            case Path::SelectOnLine: return ChangeOperatingConfiguration(1, 0, *shell) == TransferOutcome::Done;
            case Path::CopyToOperating: return TransferToFrame(2, 0, *shell) == TransferOutcome::Done;
            case Path::DefaultsOperating: return TransferToTrash(0, *shell) == TransferOutcome::Done;
            case Path::OpenOnLine: return OpenTransferSession();
            case Path::CopyOnLine: return TransferToFrame(2, 1, *shell) == TransferOutcome::Done;
            case Path::DefaultsOnLine: return TransferToTrash(2, *shell) == TransferOutcome::Done;
            case Path::ReadOnLine: return TransferToPc(1, kTransferFile, *shell) == TransferOutcome::Done;
            case Path::MemoryOnLine: return TransferToFrame(kTransferMemory, 1, *shell) == TransferOutcome::Done;
            case Path::FileOnLine:
                files.openPath = filePath;
                return TransferToFrame(kTransferFile, 1, *shell) == TransferOutcome::Done;
            case Path::SelectOffLine: return ChangeOperatingConfiguration(1, 0, *shell) == TransferOutcome::Done;
            case Path::CopyOffLine: return TransferToFrame(2, 1, *shell) == TransferOutcome::Done;
            case Path::DefaultsOffLine: return TransferToTrash(2, *shell) == TransferOutcome::Done;
        }
        return false;
    }

    // What a path needs before it runs: the link data it reads, or the
    // program on-line. Returns the command frames that went before the path.
    int Prepare(Path path) {
        if (path == Path::GoOnLineLinked) {
            app->SetLinking(true);
            // Frame 2 offers 40 labels (two blocks), frame 3 none.
            std::vector<std::uint8_t> header(8 * 4 + 21 * 4, 0);
            header[8 + 3] = 1;
            header[8 + 7] = 40;
            header[16 + 3] = 1;
            for (std::size_t b = 0; b < 2; ++b) {
                std::vector<std::uint8_t> entries(31 * 16, 0);
                for (std::size_t k = 0; k < 31; ++k) entries[16 * k + 1] = static_cast<std::uint8_t>(31 * b + k + 1);
                frame->SetLinkAnswer(49, static_cast<std::uint8_t>(16 + b), entries);
            }
            frame->SetLinkAnswer(48, 0, header);
        }
        if (StartsOnLine(path)) {
            View()->OnOnLine();
            EXPECT_TRUE(app->IsOnLine());
            boxes.Clear();
        }
        return frame->CommandFrameCount();
    }

    // One tick of the status poll after a failure that was told: it asks
    // the frame nothing and tells nothing more.
    void TickStatusPoll() {
        const std::size_t asked = frame->ReceivedCount(), told = FailureBoxes().size();
        Frame()->OnTimer();
        EXPECT_EQ(frame->ReceivedCount(), asked) << "the status poll asked the frame again";
        EXPECT_EQ(FailureBoxes().size(), told) << "the status poll told the failure again";
    }

    // The boxes that told a failure; the others asked a question.
    std::vector<std::string> FailureBoxes() const {
        std::vector<std::string> texts;
        for (const platform::BoxRequest& box : boxes.Shown())
            if (box.buttons == platform::BoxButtons::Ok) texts.push_back(box.text);
        return texts;
    }

    // The checks of one run against the run without faults.
    void Check(Path path, bool success, const FrameState& clean, FaultKind fault) {
        const FrameState after = State();
        for (int n = 0; n < 4; ++n) {
            const auto i = static_cast<std::size_t>(n);
            if (clean.stored[i] == start.stored[i])
                EXPECT_TRUE(after.stored[i] == start.stored[i]) << "#" << n + 1 << " is not written by this path";
        }
        if (success) {
            EXPECT_TRUE(after == clean) << "success was reported, but the frame differs from a run without faults";
        }
        const Bytes& operating = after.stored[static_cast<std::size_t>(after.operating)];
        if (app->IsOnLine()) {
            // Changes that did not go out stay pending in the working image; the
            // snapshot is what the frame holds, with nothing of them.
            std::string where;
            EXPECT_TRUE(SameFrameParts(g_pConfigSnapshot->Data(), operating, &where))
                << "on-line with a snapshot that is not the operating configuration: " << where;
            EXPECT_TRUE(SameFrameParts(g_pConfig->Data(), operating, &where, true, g_pConfigSnapshot->Data()))
                << "on-line with an image that is neither the operating configuration nor its pending changes: "
                << where;
            if (success)
                EXPECT_TRUE(SameFrameParts(g_pConfig->Data(), operating, &where)) << "changes left unsent: " << where;
            EXPECT_EQ(app->OperatingConfig(), after.operating) << "the operating number shown is not the frame's";
        }
        const std::vector<std::string> told = FailureBoxes();
        // Every going on-line ends with the link data: a failure to read them
        // is told, but the configuration was read, so the path may succeed.
        const bool linkDataTold =
            told.size() == 1 && told[0].rfind("Error: Could not retrieve link data from frame!", 0) == 0;
        if (success && !linkDataTold) {
            EXPECT_TRUE(told.empty()) << "success, but a failure was told: " << told.front();
        } else if (!linkDataTold) {
            std::string all;
            for (const std::string& text : told) all += "\n[" + text + "]";
            EXPECT_EQ(told.size(), 1u) << "one failure, one message:" << all;
        }
        if (linkDataTold && app->IsOnLine())
            EXPECT_TRUE(told[0].find("Off-Line") == std::string::npos) << "off-line is said, not done";
        std::size_t partial = 0;
        for (const std::string& text : told) {
            if (text.find("Only part of the changes") != std::string::npos) ++partial;
            // Said of a file only when the frame is known to lack something it
            // was sent. (Of changes it cannot be checked here: a changed group
            // goes in two blocks, and the one left out may hold what the frame
            // already has.)
            const std::size_t part = text.find("Only part of it");
            if (part != std::string::npos) {
                const std::size_t at = text.find('#', part);
                ASSERT_NE(at, std::string::npos);
                const auto n = static_cast<std::size_t>(text[at + 1] - '1');
                ASSERT_LT(n, 4u);
                EXPECT_FALSE(after.stored[n] == clean.stored[n]) << "the frame holds all of it: " << text;
            }
            // A change the frame confirmed: it operates the configuration asked for.
            if (text.find("The frame changed its Operating System Configuration") != std::string::npos)
                EXPECT_EQ(after.operating, clean.operating) << text;
            // The reason under what a failed command did is what the link
            // saw: no answer at all, or answers that all came back damaged.
            // (A plain exchange's own box says only that no valid answer came.)
            const std::size_t reasonAt = text.rfind("\n\n");
            const std::string reason = reasonAt == std::string::npos ? std::string() : text.substr(reasonAt + 2);
            if (fault == FaultKind::Silence || fault == FaultKind::Lost)
                EXPECT_EQ(reason.find("arrived intact"), std::string::npos) << text;
            if (fault == FaultKind::BadCheck) EXPECT_EQ(reason.find("Not Responding"), std::string::npos) << text;
            if (text.find("The program is now Off-Line") != std::string::npos)
                EXPECT_FALSE(app->IsOnLine()) << "off-line is said, not done: " << text;
            // What the program read after a command it could not confirm is
            // what the frame operates.
            const std::size_t readAgain = text.find("has read again the configuration the frame operates");
            if (readAgain != std::string::npos) {
                const std::size_t at = text.find('#', readAgain);
                ASSERT_NE(at, std::string::npos);
                EXPECT_TRUE(app->IsOnLine()) << text;
                EXPECT_EQ(text[at + 1] - '1', after.operating) << text;
            }
            // A file said to have reached a configuration is all there.
            const std::size_t reached = text.find("The configuration file reached");
            if (reached != std::string::npos) {
                const std::size_t at = text.find('#', reached);
                ASSERT_NE(at, std::string::npos);
                const auto n = static_cast<std::size_t>(text[at + 1] - '1');
                ASSERT_LT(n, 4u);
                EXPECT_TRUE(after.stored[n] == clean.stored[n]) << "the frame lacks part of the file: " << text;
            }
        }
        if (partial) EXPECT_FALSE(success);
        if (IsOffLineCommand(path) && !success && !(after == start)) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find("could not be confirmed"), std::string::npos)
                << "the frame acted on it, which the box must not deny: " << told[0];
        }
        if (partial && path == Path::ChangesToOperating) {
            // Nothing of the script follows the send: off-line with the edits,
            // which are what the run without faults left in the frame. (A
            // script that edits on reads the frame again first.)
            EXPECT_FALSE(app->IsOnLine());
            const Bytes& edited = clean.stored[static_cast<std::size_t>(clean.operating)];
            EXPECT_TRUE(std::equal(g_pConfig->Data() + L::FixedGroupMembers.first,
                                   g_pConfig->Data() + L::FixedGroupMembers.first + L::FixedGroupMembers.size,
                                   edited.begin() + static_cast<long>(L::FixedGroupMembers.first)))
                << "the changes were lost";
        }
        if (ReadsToFile(path)) {
            std::error_code ec;
            const bool written = std::filesystem::exists(savePath, ec);
            EXPECT_EQ(written, success) << "a file is written only from a complete read";
            if (written) {
                CConfigImage saved(0);
                ASSERT_EQ(saved.LoadConfigFile(savePath), 1);
                std::string where;
                // Saved under its own name.
                EXPECT_TRUE(SameFrameParts(saved.Data(), after.stored[1], &where, false)) << "the file is not #2: " << where;
            }
        }
        if ((path == Path::GoOnLine || path == Path::GoOnLineLinked) && !app->IsOnLine() && !linkDataTold) {
            // What the user then saves is the file as it was, not a mixture.
            EXPECT_EQ(app->FilePath(), userPath);
            EXPECT_TRUE(*g_pConfig == startDocument) << "a failed read left part of it in the image";
        }
        EXPECT_FALSE(g_CommandQueue.HasPending());
    }
};

// The positions a run puts its fault on: all of them for the full sweep, else
// the first, the last and one between that moves with the fault kind.
std::vector<int> Positions(int count, FaultKind kind) {
    std::vector<int> all;
    const char* mode = std::getenv("ORVEDIT_SWEEP");
    if (mode && std::string(mode) == "full") {
        for (int p = 1; p <= count; ++p) all.push_back(p);
        return all;
    }
    std::set<int> picked = {1, count, 1 + (static_cast<int>(kind) * 7 + 3) % count};
    return {picked.begin(), picked.end()};
}

TEST_P(ExchangeSweep, AFaultAtAnyCommandFrameNeverLeavesAWrongConfigurationOrAFalseSuccess) {
    const SweepCase c = GetParam();
    NewFrame();
    const int before = Prepare(c.path);
    ASSERT_TRUE(RunPath(c.path)) << "the path fails without faults";
    const FrameState clean = State();
    const int messages = frame->CommandFrameCount() - before;
    ASSERT_GT(messages, 0);

    for (int position : Positions(messages, c.fault)) {
        SCOPED_TRACE(testing::Message() << "fault at command frame " << position << " of " << messages);
        NewFrame();
        const int at = Prepare(c.path) + position;
        // All three attempts of the message at that position.
        frame->InjectFaultOnCommands(at, at + 2, {c.fault, c.fault == FaultKind::Late ? 375 : 0, {}});
        const bool success = RunPath(c.path);
        Check(c.path, success, clean, c.fault);
        if (HasFailure()) break;
    }
}

const Path kAllPaths[] = {Path::FileToStored,    Path::FileToOperating,   Path::SwitchWithEdits, Path::ChangesToOperating,
                          Path::ReadToFile,      Path::GoOnLine,          Path::GoOnLineLinked,  Path::SelectOnLine,
                          Path::CopyToOperating, Path::DefaultsOperating, Path::OpenOnLine,      Path::CopyOnLine,
                          Path::DefaultsOnLine,  Path::ReadOnLine,        Path::MemoryOnLine,    Path::FileOnLine,
                          Path::SelectOffLine,   Path::CopyOffLine,       Path::DefaultsOffLine};

// A frame that answers nothing at all from the start of the path (after
// going on-line, for those that start on-line): the path asks it once (one
// identify packet or the tries of one message), tells it in one message, and
// a script ends there with its failure status. The program is left off-line,
// so the status poll's next tick neither asks the frame nor tells it again.
TEST_F(ExchangeSweep, AFrameGoneBeforeThePathStartsIsAskedOnceAndToldOnce) {
    for (Path path : kAllPaths) {
        SCOPED_TRACE(PathName(path));
        NewFrame();
        Prepare(path);
        frame->ClearReceived();
        frame->InjectFault({FaultKind::Silence, 0, {}}, 1000);
        EXPECT_FALSE(RunPath(path));
        const std::vector<std::string> told = FailureBoxes();
        std::string all;
        for (const std::string& text : told) all += "\n[" + text + "]";
        EXPECT_EQ(told.size(), 1u) << all;
        EXPECT_LE(frame->ReceivedCount(), 3u) << "the frame was asked again";
        EXPECT_FALSE(app->IsOnLine());
        EXPECT_FALSE(g_CommandQueue.HasPending());
        TickStatusPoll();
        frame->ClearFaults();
    }
}

// OK with a new operating configuration and a copy chosen together, the
// frame gone after the dialog opened: the change finds it gone and says so;
// the copy is not tried against it.
TEST_F(ExchangeSweep, TwoTransfersChosenTogetherStopAtTheFrameGone) {
    NewFrame();
    Prepare(Path::SelectOnLine);
    CTransfersDlg dialog(shell.get(), Frame());
    dialog.OnInitDialog();
    ASSERT_TRUE(dialog.FrameAnswered());
    const auto choose = [](CDatatbl& list, const std::string& name) {
        for (int row = 0; row < list.GetRows().GetCount(); ++row) {
            if (list.GetCells().GetCell(row, 1).GetValue().ToText() != name) continue;
            list.Control()->UserPress(1, row, 1);
            return;
        }
        ADD_FAILURE() << name << " is not offered";
    };
    dialog.OperatingCombo()->setCurrentIndex(1);
    choose(dialog.SourceList(), "System Configuration #3");
    choose(dialog.DestinationList(), "System Configuration #4");
    ASSERT_EQ(dialog.Destination(), 3);
    boxes.Clear();
    frame->ClearReceived();
    frame->InjectFault({FaultKind::Silence, 0, {}}, 1000);

    dialog.OnOK();
    EXPECT_EQ(dialog.OperatingOutcome(), TransferOutcome::Failed);
    EXPECT_EQ(dialog.TransferResult(), TransferOutcome::Nothing) << "the copy was tried";
    const std::vector<std::string> told = FailureBoxes();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("The program is now Off-Line."), std::string::npos) << told[0];
    EXPECT_LE(frame->ReceivedCount(), 3u) << "the frame was asked again";
    EXPECT_FALSE(app->IsOnLine());
    TickStatusPoll();
    EXPECT_TRUE(State() == start) << "the frame changed";
    frame->ClearFaults();
}

// A save on-line with the frame gone: the file is written and the one box
// says so, the frame is not asked again (no Retry, no send of the changes),
// and the changes stay pending for the frame.
TEST_F(ExchangeSweep, ASaveOnLineWithTheFrameGoneWritesTheFileAndTellsItOnce) {
    InstallSetup(*app);
    InstallConfigure(*app);
    // The sheet open with Apply enabled, as after a change made on it.
    const auto sheet = [this](bool setup) {
        if (setup) View()->ShowSetupSheet(0);
        else View()->ShowConfigSheet(0);
        auto* opened = dynamic_cast<CEditorSheetBase*>(setup ? app->SetupSheet() : app->ConfigSheet());
        EXPECT_NE(opened, nullptr);
        opened->EnableApply(true);
        return opened;
    };
    struct Case {
        const char* name;
        std::function<void()> save;
        bool pending;  // the changes are still to be sent afterwards
    };
    const Case cases[] = {
        {"File > Save", [this] { View()->OnCommand(cmd::FileSave); }, true},
        {"Apply of Setup", [&] { sheet(true)->ApplyButton()->click(); }, true},
        {"OK of Setup", [&] { sheet(true)->OkButton()->click(); }, true},
        {"Apply of Configure", [&] { sheet(false)->ApplyButton()->click(); }, true},
        {"OK of Configure", [&] { sheet(false)->OkButton()->click(); }, true},
        {"Go Off-Line", [this] { View()->OnGoOffLine(); }, true},
        {"closing", [this] { EXPECT_TRUE(app->Document()->CanCloseFrame(Frame())); }, true},
        {"New", [this] { View()->OnFileNew(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewFrame();
        View()->OnOnLine();
        ASSERT_TRUE(app->IsOnLine());
        const std::string path = dir.file("saved.cfg");
        app->SetFilePath(path);
        std::error_code ec;
        std::filesystem::remove(path, ec);
        g_pConfig->SetLabelText(300, "SAVE1");
        app->SetModified(true);
        boxes.Clear();
        frame->ClearReceived();
        frame->InjectFault({FaultKind::Silence, 0, {}}, 1000);

        c.save();
        CConfigImage saved(0);
        ASSERT_EQ(saved.LoadConfigFile(path), 1) << "the file was not written";
        EXPECT_EQ(saved.GetLabelText(300), "SAVE1");
        const std::vector<std::string> told = FailureBoxes();
        std::string all;
        for (const platform::BoxRequest& box : boxes.Shown()) all += "\n[" + box.text + "]";
        ASSERT_EQ(told.size(), 1u) << all;
        EXPECT_EQ(told[0].rfind("Error: The configuration file was saved, but the frame did not take its name.  "
                                "The program is now Off-Line.", 0),
                  0u)
            << told[0];
        EXPECT_EQ(all.find("Could not save"), std::string::npos) << all;
        EXPECT_LE(frame->ReceivedCount(), 3u) << "the frame was asked again";
        EXPECT_FALSE(app->IsOnLine());
        EXPECT_EQ(app->IsModified(), c.pending);
        if (c.pending) EXPECT_FALSE(*g_pConfigSnapshot == *g_pConfig) << "the unsent changes count as applied";
        TickStatusPoll();
        frame->ClearFaults();
    }
}

std::vector<SweepCase> AllCases() {
    std::vector<SweepCase> cases;
    for (Path p : kAllPaths)
        for (FaultKind k : {FaultKind::Silence, FaultKind::Lost, FaultKind::BadCheck, FaultKind::Short, FaultKind::Late})
            cases.push_back({p, k});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Paths, ExchangeSweep, ::testing::ValuesIn(AllCases()), [](const auto& info) {
    return PathName(info.param.path) + "_" + FaultName(info.param.fault);
});

}  // namespace

namespace {

// On-line, the frame answers a switch to #4 that it still operates #1, the
// configuration the program holds: that refusal is the one message, nothing
// is read again (here the frame would not answer a read), the program stays
// on-line and a script's edits still reach #1.
TEST_F(ExchangeSweep, ASwitchTheFrameRefusedOnLineIsToldAloneAndKeepsWhatTheProgramHolds) {
    const std::string kept =
        "Error: The frame did not change its Operating System Configuration.  It still operates System Configuration #1.";
    for (const bool script : {false, true}) {
        SCOPED_TRACE(script ? "script" : "transfers");
        NewFrame();
        frame->SetIgnoresUpperConfigs(true);
        if (script) {
            // The refusal is the script's failure.
            EXPECT_EQ(RunScript("  AddFixedGroupMember(GRP01, @003)\n  SetOperatingConfiguration(4)\n"), 1);
            const Bytes first = frame->Image(0);
            CConfigImage stored(0);
            std::copy(first.begin(), first.end(), stored.Data());
            EXPECT_EQ(stored.IsFixedGroupMember(265, 3), 1) << "the edit made before the refusal was lost";
        } else {
            const int before = Prepare(Path::SelectOnLine);
            // The switch and the BeginSession that confirms it are answered.
            frame->InjectFaultOnCommands(before + 3, before + 1000, {FaultKind::Silence, 0, {}});
            EXPECT_EQ(ChangeOperatingConfiguration(3, 0, *shell), TransferOutcome::Failed);
            EXPECT_EQ(frame->CommandFrameCount(), before + 2) << "read again";
        }
        EXPECT_EQ(FailureBoxes(), std::vector<std::string> {kept});
        EXPECT_TRUE(app->IsOnLine());
        EXPECT_EQ(frame->OperatingConfig(), 0);
        EXPECT_EQ(app->OperatingConfig(), 0);
        EXPECT_FALSE(g_CommandQueue.HasPending());
        frame->ClearFaults();
    }
}

}  // namespace
