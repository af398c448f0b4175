#pragma once
// Answers the real Qt message boxes of the program (QtMessageBoxService) as a
// user would: each box, once shown, is first given to a hook (which may make
// other things happen while it is open) and then answered with its default
// button as soon as the hook's condition holds, or after a generous bound.
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/EventWait.h"

namespace testsupport {

class QtBoxAnswerer : public QObject {
public:
    struct Seen {
        std::string text;
        QPointer<QWidget> parent;
    };
    // Runs once per box while it is open.
    std::function<void(QMessageBox*)> whileOpen;
    // The box is answered once this holds (checked at every turn of its loop).
    std::function<bool()> answerWhen = [] { return true; };
    std::vector<Seen> seen;
    int unmetConditions = 0;  // boxes answered at the bound, the condition unmet

    QtBoxAnswerer() { qApp->installEventFilter(this); }
    ~QtBoxAnswerer() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                seen.push_back({box->text().toStdString(), box->parentWidget()});
                QPointer<QMessageBox> open(box);
                QTimer::singleShot(0, this, [this, open] {
                    if (open && whileOpen) whileOpen(open);
                    Answer(open, QDeadlineTimer(kEventWaitMs));
                });
            }
        return false;
    }

private:
    void Answer(QPointer<QMessageBox> box, QDeadlineTimer bound) {
        if (!box) return;
        if (!answerWhen() && !bound.hasExpired()) {
            QTimer::singleShot(1, this, [this, box, bound] { Answer(box, bound); });
            return;
        }
        if (!answerWhen()) ++unmetConditions;
        if (QAbstractButton* button = box->defaultButton()) button->click();
        else box->reject();
    }
};

}  // namespace testsupport
