#pragma once
// Plays the user on the modal dialogs the program brings up: each dialog is
// noted as it shows (its title and push buttons) and, once its loop runs,
// handed to the next queued move. A dialog no move was queued for (a
// question, a file chooser) is noted and cancelled, and so is a dialog its
// move left open, so the test sees it rather than hanging on it. Progress
// windows ask nothing and are left to the program.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

namespace testsupport {

class ShownDialogs : public QObject {
public:
    struct Seen {
        QString title;
        QStringList buttons;  // push buttons shown, without their '&'
    };
    using Move = std::function<void(QDialog&)>;

    ShownDialogs() { qApp->installEventFilter(this); }
    ~ShownDialogs() override { qApp->removeEventFilter(this); }

    void Then(Move move) { m_moves.push_back(std::move(move)); }
    const std::vector<Seen>& All() const { return m_seen; }

    // The dialog's default button, as Enter would press it.
    static void PressDefault(QDialog& dialog) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisibleTo(&dialog)) return b->click();
        dialog.accept();
    }
    static void PressButton(QDialog& dialog, const QString& text) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->isVisibleTo(&dialog) && QString(b->text()).remove('&') == text) return b->click();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !dialog || !dialog->isWindow()) return false;
        if (qobject_cast<QProgressDialog*>(dialog)) return false;
        Seen seen{dialog->windowTitle(), {}};
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isVisibleTo(dialog)) seen.buttons.push_back(QString(b->text()).remove('&'));
        m_seen.push_back(seen);
        Move move;
        if (!m_moves.empty()) {
            move = std::move(m_moves.front());
            m_moves.pop_front();
        }
        QPointer<QDialog> open(dialog);
        QTimer::singleShot(0, this, [open, move] {
            if (open && move) move(*open);
            if (open && open->isVisible()) open->reject();
        });
        return false;
    }

private:
    std::deque<Move> m_moves;
    std::vector<Seen> m_seen;
};

}  // namespace testsupport
