// The Communication Progress window, driven by transactions with the
// simulated frame.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/CommProgressDlg.h"
#include "framelink/CommandQueue.h"
#include "framelink/FrameExchange.h"
#include "platform/MessageBox.h"
#include "tests/framelink/LinkTestSupport.h"
#include "tests/framesim/FrameSimulator.h"

namespace {

// Notes what the window showed at every step.
class WatchedHook : public CCommProgressHook {
public:
    struct Seen {
        bool visible;
        int value;
        int maximum;
        bool operator==(const Seen&) const = default;
    };
    void Step() override {
        // The base class steps first, so the values recorded below are those after the step: the
        // first of three messages is noted as position 1 of 3.
        CCommProgressHook::Step();
        CCommProgressDlg* window = Current();
        // Current() is dereferenced unchecked, so a step must fall between a Begin that opened a
        // window and its End.
        steps.push_back({window->isVisible(), window->Position(), window->ProgressBar()->maximum()});
    }
    std::vector<Seen> steps;
};

class ProgressHost : public ILinkHost {
public:
    // Installs itself on construction and keeps the host it replaced. The destructor puts that one
    // back, so nested hosts must be destroyed in reverse order.
    ProgressHost() : m_previous(SetLinkHost(this)) {}
    ~ProgressHost() override { SetLinkHost(m_previous); }
    LinkPortSettings PortSettings() const override { return settings; }
    ICommProgress* Progress() override { return &hook; }

    LinkPortSettings settings;
    WatchedHook hook;

private:
    ILinkHost* m_previous;
};

int OpenProgressWindows() {
    int n = 0;
    // topLevelWidgets() lists hidden windows too, so a count of 0 means the windows were
    // destroyed, not merely hidden.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CCommProgressDlg*>(w)) ++n;
    return n;
}

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.settings = {frame.PortPath(), 115200, 0};
        ASSERT_EQ(link.OpenPort(frame.PortPath(), 115200, 0), 1);
        link.SetReadTimeout(200);
    }
    void Queue(int n) {
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        for (int i = 0; i < n; ++i) ASSERT_EQ(QueueCommand(kCmdRequestBlock, kMsgFrameStatus), 0);
    }

    // Members are destroyed in reverse order: exchange goes before the link it points to, and the
    // simulated frame goes last.
    framesim::FrameSimulator frame;
    CSerialLink link;
    ProgressHost host;
    linktest::CodecState state;
    platform::ScriptedMessageBoxes boxes;
    CFrameExchange exchange {&link};
};

TEST_F(ProgressTest, ShownWithOneStepPerMessageOnlyFromThreeMessages) {
    for (int n : {1, 2, 3, 5}) {
        SCOPED_TRACE(n);
        // The hook lives through all four rounds, so steps of the previous round must be dropped.
        host.hook.steps.clear();
        Queue(n);
        EXPECT_EQ(exchange.RunTransaction(), 1);
        std::vector<WatchedHook::Seen> expected;
        // For 1 or 2 messages the expected list stays empty; for 3 it is positions 1, 2 and 3,
        // each with maximum 3.
        if (n >= 3)
            for (int step = 1; step <= n; ++step) expected.push_back({true, step, n});
        EXPECT_EQ(host.hook.steps, expected);
        EXPECT_EQ(OpenProgressWindows(), 0);
    }
}

TEST_F(ProgressTest, RemovedAlsoWhenTheTransferStopsAtAFailure) {
    frame.InjectFault({framesim::FaultKind::Late, 0, {}}, 2);
    frame.InjectFault({framesim::FaultKind::Silence, 0, {}}, 3);
    Queue(5);
    EXPECT_EQ(exchange.RunTransaction(), 0);
    // The maximum stays 5 although the transfer ends after the third step.
    EXPECT_EQ(host.hook.steps, (std::vector<WatchedHook::Seen> {{true, 1, 5}, {true, 2, 5}, {true, 3, 5}}));
    EXPECT_EQ(OpenProgressWindows(), 0);
    EXPECT_EQ(boxes.Texts().size(), 1u);
    // The queue is not part of the fixture, so whatever the failed transaction left in it would
    // carry over into later tests.
    g_CommandQueue.DiscardAll();
}

TEST(CommProgressDlg, ATitledWindowWithTextAndBarThatTakesNoInput) {
    auto window = std::make_unique<CCommProgressDlg>();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), "Communication Progress");
    auto labels = window->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "Data Transfer...");
    EXPECT_EQ(window->ProgressBar()->objectName(), "1395");
    EXPECT_TRUE(window->findChildren<QPushButton*>().isEmpty());
    // A refused close returns false and leaves the window up; only destroying it, as the reset
    // below does, removes it.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    window->SetRange(0, 2);
    // From 1, the first StepIt reaches the maximum of 2 and the second must leave it there.
    window->SetStep(1);
    window->StepIt();
    window->StepIt();
    EXPECT_EQ(window->ProgressBar()->value(), 2);
    EXPECT_EQ(window->Position(), 2);
    window.reset();
    EXPECT_EQ(OpenProgressWindows(), 0);
}

TEST(CommProgressDlg, AFastLongTransferStillShowsItsFirstStepAndItsEnd) {
    // The bar is not painted for every message of a long transfer, but the
    // first step and the end always show.
    auto window = std::make_unique<CCommProgressDlg>();
    window->SetRange(0, 600);
    window->StepIt();
    EXPECT_EQ(window->ProgressBar()->value(), 1);
    // Starts at 1 because one step is already done: 599 more make 600.
    for (int i = 1; i < 600; ++i) window->StepIt();
    EXPECT_EQ(window->ProgressBar()->value(), 600);
}

TEST(CommProgressHook, ANestedTransferGetsAWindowOfItsOwn) {
    CCommProgressHook hook;
    hook.Begin(4);
    CCommProgressDlg* outer = hook.Current();
    hook.Step();
    hook.Begin(3);
    ASSERT_NE(hook.Current(), outer);
    hook.Step();
    EXPECT_EQ(hook.Current()->ProgressBar()->value(), 1);
    hook.End();
    EXPECT_EQ(hook.Current(), outer);
    // The inner transfer's step must not have moved the outer bar, which still shows its own
    // single step.
    EXPECT_EQ(outer->ProgressBar()->value(), 1);
    hook.End();
    EXPECT_EQ(hook.Current(), nullptr);
    hook.End();  // one End too many is harmless
    EXPECT_EQ(OpenProgressWindows(), 0);
}

}  // namespace
