// The program's file dialogs themselves: each belongs to the window that asks,
// whichever window is active, and goes away with that window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "app/FileDialogs.h"
#include "tests/support/EventWait.h"

namespace {

using Ask = std::function<std::string(CFileDialogs&, QWidget*)>;

// Both tests run over the three questions through one call shape, so open, save and delete are
// held to the same rules.
const struct {
    const char* name;
    Ask ask;
} kQuestions[] = {
    {"open", [](CFileDialogs& d, QWidget* owner) { return d.AskOpenPath(owner); }},
    {"save", [](CFileDialogs& d, QWidget* owner) { return d.AskSavePath(owner); }},
    {"delete", [](CFileDialogs& d, QWidget* owner) { return d.AskDeletePath(owner); }},
};

// Runs then() on the file dialog once it is open; a bound keeps a dialog that
// never opens from holding the test.
void WhenTheDialogOpens(std::function<void(QFileDialog*)> then) {
    // Asking blocks in a modal dialog, so the dialog has to be reached from a timer that fires
    // while it is open. The timer has no parent and deletes itself on both ways out.
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // Captured by value, since this function has returned before the timer fires.
    QObject::connect(timer, &QTimer::timeout, [timer, started, then] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            timer->deleteLater();
            // Stopped before then() runs, so that no further tick can call it a second time.
            timer->stop();
            then(dialog);
        } else if (started->elapsed() > testsupport::kEventWaitMs) {
            timer->deleteLater();
            timer->stop();
            ADD_FAILURE() << "no file dialog opened";
        }
    });
    timer->start(5);
}

TEST(QtFileDialogs, EachQuestionBelongsToTheWindowThatAsksNotToTheActiveOne) {
    CQtFileDialogs dialogs;
    for (const auto& q : kQuestions) {
        SCOPED_TRACE(q.name);
        QWidget asking, active;
        asking.show();
        active.show();
        active.activateWindow();
        QPointer<QWidget> parent;
        bool opened = false;
        WhenTheDialogOpens([&](QFileDialog* dialog) {
            opened = true;
            parent = dialog->parentWidget();
            dialog->reject();
        });
        EXPECT_EQ(q.ask(dialogs, &asking), "");
        EXPECT_TRUE(opened);
        EXPECT_EQ(parent.data(), &asking);
    }
}

TEST(QtFileDialogs, AWindowThatGoesAwayWhileItAsksTakesItsDialogWithItAsCancelled) {
    CQtFileDialogs dialogs;
    for (const auto& q : kQuestions) {
        SCOPED_TRACE(q.name);
        // On the heap because the callback deletes it; the QPointers turn null when their widgets
        // are destroyed.
        QPointer<QWidget> asking = new QWidget;
        asking->show();
        QPointer<QFileDialog> opened;
        WhenTheDialogOpens([&](QFileDialog* dialog) {
            opened = dialog;
            // Deleting the parent deletes the dialog too, while the question is still waiting on
            // it; the question must then return an empty path as for a cancel.
            delete asking.data();
        });
        EXPECT_EQ(q.ask(dialogs, asking), "");
        EXPECT_TRUE(asking.isNull());
        EXPECT_TRUE(opened.isNull()) << "the dialog outlived the window it belonged to";
    }
}

}  // namespace
