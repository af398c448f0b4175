// The Transfers dialog on a started application talking to the simulated
// frame: what the combo and the two lists offer, how clicks choose source and
// destination, and what OK and Reset System do to the frame, the image, the
// program's state and the files.
#include <QComboBox>
#include <QPushButton>

#include "app/TransfersDlg.h"
#include "framelink/LinkHost.h"
#include "tests/framelink/SimulatedFrameSupport.h"
#include "tests/support/FrameAppFixture.h"

namespace {

using Strings = std::vector<std::string>;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

const std::string kNotResponding = "The Frame is Not Responding!  Check Serial Port Connections.";
const std::string kDiscard =
    "Warning:  All changes to the Configuration that have not been applied with be discarded.  Continue?";
// With a count of 3 this is enough to make one request fail: opening the dialog then gives the
// not-responding message. The count is used up by that, so in the reset test the second attempt is
// answered without clearing any fault.
const framesim::Fault kSilence {framesim::FaultKind::Silence, 0, {}};

// Drives the dialog without running it modally: a test opens it, clicks by name, queues the
// answers for the message boxes and calls OnOK or OnResetSystem itself. What happened is then read
// from the simulated frame, the image and the scripted boxes.
class TransfersDialog : public FrameAppTest {
protected:
    std::unique_ptr<CViewTransferShell> shell;
    std::unique_ptr<CTransfersDlg> dlg;

    void SetUp() override {
        FrameAppTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be asked for
        // here before app is used.
        if (HasFatalFailure()) return;
        shell = std::make_unique<CViewTransferShell>(app.get());
    }
    void TearDown() override {
        EXPECT_FALSE(app->IsExchangeBusy()) << "the transfer flag was left set";
        // The dialog was built on the shell and the frame window, so it goes before the base
        // fixture takes the application down.
        dlg.reset();
        FrameAppTest::TearDown();
    }
    // OnInitDialog is called by hand because the dialog is never executed; it queries the frame
    // and fills the lists. On a second Open in one test the new dialog is built before the old one
    // is destroyed.
    void Open() {
        dlg = std::make_unique<CTransfersDlg>(shell.get(), Frame());
        dlg->OnInitDialog();
    }
    // Column 1 holds the text and column 0 the picture. The names come back in row order, so an
    // index into them is also the row to click.
    static Strings Names(CDatatbl& list) {
        Strings names;
        for (int r = 0; r < list.GetRows().GetCount(); ++r)
            names.push_back(list.GetCells().GetCell(r, 1).GetValue().ToText());
        return names;
    }
    // The expectations below pair the picture numbers with the rows: 27 is a system configuration,
    // 28 the memory, 29 the file and 30 the trash can.
    static std::vector<int> Pictures(CDatatbl& list) {
        std::vector<int> pictures;
        for (int r = 0; r < list.GetRows().GetCount(); ++r)
            pictures.push_back(list.GetCells().GetCell(r, 0).GetValue().PictureIndex());
        return pictures;
    }
    // The press goes through the control, so the dialog's own click handling runs and rebuilds the
    // destinations.
    static void Click(CDatatbl& list, int row) { list.Control()->UserPress(1, row, 1); }
    // Chooses by name in the source list, then in the destination list.
    void Choose(const std::string& source, const std::string& destination) {
        // The source must come first, because choosing it refills the destination list. The
        // destination's row is looked up after that, in the new list.
        ClickName(dlg->SourceList(), source);
        if (!destination.empty()) ClickName(dlg->DestinationList(), destination);
    }
    static void ClickName(CDatatbl& list, const std::string& name) {
        Strings names = Names(list);
        auto it = std::find(names.begin(), names.end(), name);
        // A missing name ends only this function. The caller carries on without the click, so
        // later expectations in the test may fail as well.
        ASSERT_NE(it, names.end()) << name;
        Click(list, int(it - names.begin()));
    }
    // Turns the received packets into short texts made of message bytes 3, 4 and 5. Copying
    // configuration #2 to #1 gives "cmd 3/1/0": the source index 1, then the destination index 0.
    Strings Commands() const {
        Strings out;
        for (const framesim::ReceivedPacket& p : frame.Received()) {
            const auto& m = p.message;
            // The length tests stand before the byte accesses they protect. Commands with 6 in
            // byte 3 are left out, so the expected lists below do not mention them.
            if (p.bytes.empty() || p.bytes[0] != 0xFE || m.size() < 8 || m[0] != 2 || m[3] == 6) continue;
            out.push_back("cmd " + std::to_string(m[3]) + "/" + std::to_string(m[4]) + "/" + std::to_string(m[5]));
        }
        return out;
    }
    // Configurations count from 0 here, while the names in the lists count from 1: "System
    // Configuration #4" is config 3.
    void StoreLabel(int config, const std::string& text) { simframe::StoreLabel(frame, config, text); }
    std::string StoredLabel(int config) const { return simframe::StoredLabel(frame, config); }
};

// The order is part of the expectation, since the list is compared row by row. The trash can is
// missing because it is offered as a destination only.
const Strings kAllSources = {"System Configuration #1", "System Configuration #2", "System Configuration #3",
                             "System Configuration #4", "Computer Memory", "Computer File"};

TEST_F(TransfersDialog, TheCommandIsInstalledInTheMenuAndToolbar) {
    EXPECT_TRUE(Enabled(cmd::Transfers));
    EXPECT_TRUE(Enabled(cmd::ToolTransfers));
}

TEST_F(TransfersDialog, OpeningWithAFourConfigurationFrame) {
    frame.SetOperatingConfig(2);
    Open();
    EXPECT_TRUE(dlg->FrameAnswered());
    EXPECT_EQ(dlg->OperatingCombo()->count(), 4);
    EXPECT_EQ(dlg->OperatingCombo()->currentIndex(), 2);
    EXPECT_TRUE(dlg->OperatingCombo()->isEnabled());
    EXPECT_TRUE(dlg->ResetButton()->isEnabled());
    EXPECT_EQ(Names(dlg->SourceList()), kAllSources);
    EXPECT_EQ(Pictures(dlg->SourceList()), (std::vector<int>{27, 27, 27, 27, 28, 29}));
    EXPECT_EQ(dlg->DestinationList().GetRows().GetCount(), 0);
    EXPECT_EQ(dlg->Source(), kTransferNone);
    // Opening costs a single command. Tests that look at Commands() after OnOK therefore find this
    // one at index 0, unless the record was cleared in between.
    EXPECT_EQ(Commands(), Strings{"cmd 1/0/0"});
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TransfersDialog, ATwoConfigurationFrameOffersOnlyNumbersOneAndTwo) {
    frame.SetConfigCount(2);
    Open();
    EXPECT_EQ(dlg->OperatingCombo()->count(), 2);
    EXPECT_EQ(Names(dlg->SourceList()),
              (Strings{"System Configuration #1", "System Configuration #2", "Computer Memory", "Computer File"}));
    // The empty destination means that only the source is clicked, which is enough to fill the
    // second list.
    Choose("Computer Memory", "");
    EXPECT_EQ(Names(dlg->DestinationList()),
              (Strings{"System Configuration #1", "System Configuration #2", "Computer File", "Trash Can"}));
}

TEST_F(TransfersDialog, WithoutAFrameOnlyThePcSideIsOffered) {
    // The fault has to be in place before Open, because the frame is queried while the dialog
    // initialises.
    frame.InjectFault(kSilence, 3);
    Open();
    EXPECT_FALSE(dlg->FrameAnswered());
    EXPECT_EQ(boxes.Texts(), Strings{kNotResponding});
    EXPECT_FALSE(dlg->OperatingCombo()->isEnabled());
    EXPECT_FALSE(dlg->ResetButton()->isEnabled());
    EXPECT_EQ(dlg->OperatingAtOpening(), kTransferNone);
    EXPECT_EQ(Names(dlg->SourceList()), (Strings{"Computer Memory", "Computer File"}));
    // Nothing is chosen on opening, so even a click on the first row has to count as a new choice.
    Click(dlg->SourceList(), 0);  // the first row is chosen at once
    EXPECT_EQ(dlg->Source(), kTransferMemory);
    EXPECT_EQ(Names(dlg->DestinationList()), (Strings{"Computer File", "Trash Can"}));
    EXPECT_EQ(Pictures(dlg->DestinationList()), (std::vector<int>{29, 30}));
}

TEST_F(TransfersDialog, ChoosingASourceRebuildsTheDestinationsWithoutIt) {
    Open();
    Choose("System Configuration #2", "Computer Memory");
    EXPECT_EQ(dlg->Source(), 1);
    EXPECT_EQ(dlg->Destination(), kTransferMemory);
    EXPECT_EQ(Names(dlg->DestinationList()),
              (Strings{"System Configuration #1", "System Configuration #3", "System Configuration #4",
                       "Computer Memory", "Computer File", "Trash Can"}));
    // Another source: the destination is chosen afresh.
    ClickName(dlg->SourceList(), "Computer File");
    EXPECT_EQ(dlg->Source(), kTransferFile);
    EXPECT_EQ(dlg->Destination(), kTransferNone);
    // Four configurations, memory, file and trash can make seven places; without the source itself
    // six remain, whichever source is chosen.
    EXPECT_EQ(Names(dlg->DestinationList()).size(), 6u);
    // Clicking the heading chooses nothing.
    bool cancel = false;
    // The event is raised directly with the heading row, since Click only presses data rows.
    dlg->DestinationList().Events().Click(1, platform::kGridHeadingRow, 1, platform::kGridAreaHeading, cancel);
    EXPECT_EQ(dlg->Destination(), kTransferNone);
    // A destination that happens to sit on the list's current row.
    Click(dlg->DestinationList(), dlg->DestinationList().GetPosition().GetRow());
    // The click must count even if the row does not change, so a handler that reacted only to a
    // move of the current row would fail here.
    EXPECT_NE(dlg->Destination(), kTransferNone);
}

// A source without a destination is no transfer, so the two outcomes differ: Done for the
// operating configuration, Nothing for the transfer.
TEST_F(TransfersDialog, OkWithoutADestinationOnlyAppliesTheOperatingConfiguration) {
    Open();
    ClickName(dlg->SourceList(), "System Configuration #1");
    dlg->OperatingCombo()->setCurrentIndex(2);
    // Answers are queued before OnOK because the question is asked and answered while OnOK runs.
    boxes.Answer(IDYES);
    dlg->OnOK();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->OperatingOutcome(), TransferOutcome::Done);
    EXPECT_EQ(dlg->TransferResult(), TransferOutcome::Nothing);
    // The first command is from opening, the second switches to index 2 and the third asks the
    // frame again after the switch.
    EXPECT_EQ(Commands(), (Strings{"cmd 1/0/0", "cmd 0/2/0", "cmd 1/0/0"}));
    EXPECT_EQ(frame.OperatingConfig(), 2);
    EXPECT_EQ(app->OperatingConfig(), 2);
}

TEST_F(TransfersDialog, CopyingIntoTheOperatingConfigurationOnLineReadsItAgain) {
    GoOnLine();
    StoreLabel(1, "NEW01");
    // Drops the traffic of going on-line, so that commands[0] is the query made by Open and
    // commands[1] the copy.
    frame.ClearReceived();
    Open();
    Choose("System Configuration #2", "System Configuration #1");
    boxes.Answer(IDYES);
    dlg->OnOK();
    EXPECT_EQ(dlg->TransferResult(), TransferOutcome::Done);
    const Strings commands = Commands();
    // Reading the configuration again may add further commands, so only a minimum is asked for. It
    // is fatal because the next lines index the list.
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[1], "cmd 3/1/0");
    EXPECT_EQ(commands[2], "cmd 1/0/0") << "off-line and on-line again";
    EXPECT_TRUE(app->IsOnLine());
    // The text was stored in configuration #2 only. Finding it in the image shows that the copy
    // reached #1 and that #1 was then read back.
    EXPECT_EQ(g_pConfig->GetLabelText(1), "NEW01");
    EXPECT_TRUE(*g_pConfigSnapshot == *g_pConfig);
    EXPECT_TRUE(Title().endsWith("On-Line  Current System Configuration: #1."));
    EXPECT_EQ(boxes.Texts().size(), 1u) << "only the overwrite question";
}

// Starts off-line with a label that exists only in the image, so finding it in the frame's
// configuration 0 proves the send. Going on-line afterwards must not bring a second question.
TEST_F(TransfersDialog, SendingMemoryToTheOperatingConfigurationOffLineGoesOnLine) {
    g_pConfig->SetLabelText(1, "MEM01");
    Open();
    Choose("Computer Memory", "System Configuration #1");
    boxes.Answer(IDYES);
    dlg->OnOK();
    EXPECT_EQ(dlg->TransferResult(), TransferOutcome::Done);
    EXPECT_EQ(StoredLabel(0), "MEM01");
    EXPECT_TRUE(app->IsOnLine());
    EXPECT_TRUE(Title().contains("On-Line"));
    EXPECT_EQ(boxes.Texts().size(), 1u) << "only the overwrite question";
}

// The frame confirms every block of a send from memory, then answers nothing
// more, from the switch back to its operating configuration on. Neither going
// on-line nor staying on-line is right with a frame that is gone: the one
// message says what reached it, the program is off-line, and the status poll
// has nothing more to tell. A frame that comes back is used again.
TEST_F(TransfersDialog, AFrameSilentAfterTheLastBlockOfASendIsToldOnceAndLeftOffLine) {
    struct Case {
        const char* name;
        bool onLine;
        const char* destination;
        int config;
    } cases[] = {
        {"off-line, into the operating configuration", false, "System Configuration #1", 0},
        {"on-line, into the operating configuration", true, "System Configuration #1", 0},
        {"on-line, into another configuration", true, "System Configuration #2", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onLine) GoOnLine();
        // The labels differ by case and by run, such as ALL1F and then SIL1F. A text left in the
        // frame by an earlier send can therefore not satisfy the check on this one.
        g_pConfig->SetLabelText(1, "ALL" + std::to_string(c.config + 1) + (c.onLine ? "N" : "F"));
        // A clean send first, to find its switch back among the command
        // frames (going on-line, the link data are asked for behind it).
        Open();
        Choose("Computer Memory", c.destination);
        boxes.Answer(IDYES);
        // Cleared after Open and the clicks, so the count below starts with the first command
        // frame of OnOK.
        frame.ClearReceived();
        dlg->OnOK();
        ASSERT_EQ(dlg->TransferResult(), TransferOutcome::Done);
        int switchBack = 0, commandFrames = 0;
        for (const framesim::ReceivedPacket& p : frame.Received()) {
            if (p.kind != framesim::PacketKind::Command) continue;
            ++commandFrames;
            // Later matches overwrite earlier ones, so this ends as the position, counted from 1,
            // of the last such command in the send.
            if (p.message.size() >= 5 && p.message[0] == 2 && p.message[3] == 2) switchBack = commandFrames;
        }
        // At position 1 no command frame would come before the silence, and the case would not
        // test a send that had already arrived.
        ASSERT_GT(switchBack, 1);
        // Puts the program back to the state in which the clean send began, so that the second
        // send produces the same sequence of command frames.
        app->SetOnLine(false);
        app->UpdateTitle();
        if (c.onLine) GoOnLine();
        boxes.Clear();

        const std::string label = "SIL" + std::to_string(c.config + 1) + (c.onLine ? "N" : "F");
        g_pConfig->SetLabelText(1, label);
        Open();
        Choose("Computer Memory", c.destination);
        boxes.Answer(IDYES);
        const int before = frame.CommandFrameCount();
        // The position is relative to OnOK while the fault counts from the start, hence the sum.
        // With 40 command frames before and the switch back as the 7th, the silence begins at the
        // 47th. The range of 1000 more covers repeated tries.
        frame.InjectFaultOnCommands(before + switchBack, before + switchBack + 1000, kSilence);
        dlg->OnOK();
        EXPECT_EQ(StoredLabel(c.config), label) << "every block reached the frame";
        std::vector<std::string> told;
        // The overwrite question is among the shown boxes too; filtering on the plain OK button
        // leaves the messages.
        for (const platform::BoxRequest& box : boxes.Shown())
            if (box.buttons == platform::BoxButtons::Ok) told.push_back(box.text);
        // Only a program that was on-line went off-line just now.
        EXPECT_EQ(told, (Strings{kNotResponding + "  It confirmed every block sent to " + c.destination +
                                 ", then stopped answering." + (c.onLine ? "  The program is now Off-Line." : "")}));
        EXPECT_EQ(dlg->TransferResult(), TransferOutcome::Failed);
        EXPECT_FALSE(app->IsOnLine());
        EXPECT_TRUE(Title().endsWith("Off-Line"));
        EXPECT_EQ(g_pConfig->GetLabelText(1), label) << "the image is kept";

        // The poll's next tick: off-line, it asks nothing and tells nothing.
        const std::size_t shown = boxes.Shown().size();
        const std::size_t received = frame.ReceivedCount();
        Frame()->OnTimer();
        EXPECT_EQ(boxes.Shown().size(), shown);
        EXPECT_EQ(frame.ReceivedCount(), received);

        // The injected range reaches far beyond this send, so without clearing it the frame would
        // stay silent and going on-line would fail.
        frame.ClearFaults();
        GoOnLine();
        EXPECT_EQ(boxes.Shown().size(), shown) << "the frame that came back answers again";
        app->SetOnLine(false);
        boxes.Clear();
    }
}

TEST_F(TransfersDialog, ReadingTheOperatingConfigurationOverUnappliedChangesAsksFirst) {
    StoreLabel(0, "RD000");
    // The refusal comes first because it leaves the program off-line and modified. Each round
    // edits the image again, so the question is due both times.
    for (int answer : {IDNO, IDYES}) {
        ChangeImage("Edited");
        g_pConfig->SetLabelText(1, "EDIT1");
        boxes.Clear();
        Open();
        Choose("System Configuration #1", "Computer Memory");
        boxes.Answer(answer);
        dlg->OnOK();
        // The whole list is compared, so a second box in either round would also fail.
        EXPECT_EQ(boxes.Texts(), Strings{kDiscard});
        if (answer == IDNO) {
            EXPECT_EQ(g_pConfig->GetLabelText(1), "EDIT1");
            EXPECT_TRUE(app->IsModified());
            EXPECT_FALSE(app->IsOnLine());
        } else {
            EXPECT_EQ(g_pConfig->GetLabelText(1), "RD000");
            EXPECT_FALSE(app->IsModified());
            EXPECT_TRUE(app->IsOnLine());
        }
    }
}

TEST_F(TransfersDialog, AStoredConfigurationGoesToAFileThroughSaveAs) {
    StoreLabel(3, "RD003");
    // This is the path the scripted file dialog hands back when the program asks where to save.
    files.savePath = dir.file("four.cfg");
    Open();
    Choose("System Configuration #4", "Computer File");
    dlg->OnOK();
    EXPECT_EQ(dlg->TransferResult(), TransferOutcome::Done);
    EXPECT_EQ(files.saveAsked, 1);
    // The file is read into a separate image, so the check does not depend on the program's own
    // one.
    CConfigImage saved(1);
    ASSERT_EQ(saved.LoadConfigFile(files.savePath), 1);
    EXPECT_EQ(saved.GetLabelText(1), "RD003");
    EXPECT_FALSE(app->IsOnLine()) << "not the operating configuration";
}

TEST_F(TransfersDialog, AFileThatCannotBeWrittenIsReportedNotDone) {
    StoreLabel(3, "RD003");
    files.savePath = dir.file("no-such-folder/four.cfg");
    Open();
    Choose("System Configuration #4", "Computer File");
    // Forgets earlier boxes, so the last one shown must come from OnOK.
    boxes.Clear();
    dlg->OnOK();
    // Which outcome it is stays open; what matters is that a failed write is not called Done.
    EXPECT_NE(dlg->TransferResult(), TransferOutcome::Done);
    ASSERT_FALSE(boxes.Shown().empty()) << "a failed write must be reported";
    EXPECT_EQ(boxes.Shown().back().title, "Error!");
    EXPECT_FALSE(std::filesystem::exists(files.savePath));
}

TEST_F(TransfersDialog, TrashingMemoryIsFileNewWithItsSaveQuestion) {
    ChangeImage("Edited");
    Open();
    Choose("Computer Memory", "Trash Can");
    boxes.Answer(platform::IDCANCEL);
    dlg->OnOK();
    EXPECT_EQ(ConfigNameInImage(), "Edited") << "Cancel in the save question keeps everything";
    // The first round was cancelled, so the image is still modified and the save question comes
    // again; this time No lets it be dropped.
    boxes.Answer(IDNO);
    Open();
    Choose("Computer Memory", "Trash Can");
    dlg->OnOK();
    // A freshly built image is the measure for empty memory, so the edited name and everything
    // else compared must be gone.
    EXPECT_TRUE(*g_pConfig == CConfigImage(1));
    EXPECT_FALSE(app->IsModified());
}

TEST_F(TransfersDialog, ResetSystemClosesTheDialogOnlyWhenTheFrameWasReset) {
    GoOnLine();
    Open();
    // Injected after Open, so the opening query is still answered and the silence meets the reset
    // itself.
    frame.InjectFault(kSilence, 3);
    // The two confirmations take these answers in turn: Yes for the first question, OK for the
    // second.
    boxes.Answer(IDYES);
    boxes.Answer(IDOK);
    dlg->OnResetSystem();
    EXPECT_NE(dlg->result(), QDialog::Accepted) << "the dialog stays open after a failure";
    // One message, with the link's reason and that the program went off-line by it.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string> {
                                 "STOP!\n\nYou are about to reset the entire system.\n\nAll configurations will be lost and "
                                 "will get set to factory defaults!\n\nAre you sure you wish to continue?",
                                 "Please confirm that you want to reset the entire system to factory defaults!\n\nClick OK "
                                 "to continue.",
                                 "Error: Could not reset system to factory defaults!  The program is now Off-Line.\n\nThe "
                                 "Frame is Not Responding!  Check Serial Port Connections."}));
    EXPECT_FALSE(app->IsOnLine());
    EXPECT_TRUE(Title().endsWith("Off-Line"));

    boxes.Clear();
    frame.ClearReceived();
    boxes.Answer(IDYES);
    boxes.Answer(IDOK);
    // The same dialog is used again, now off-line, which shows that a reset does not need the
    // program to be on-line.
    dlg->OnResetSystem();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(Commands(), Strings{"cmd 10/0/0"});
    EXPECT_EQ(dlg->TransferResult(), TransferOutcome::Nothing) << "no transfer runs after a reset";
}

}  // namespace
