#pragma once
// "Communication Progress": the small modeless window that shows how far a
// longer exchange with the frame has got. Made for one transfer, shown at
// once, removed when deleted; it takes no input.
#include <QDialog>

#include <chrono>
#include <memory>
#include <vector>

#include "framelink/LinkHost.h"

class QProgressBar;

class CCommProgressDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kProgressBarId = 1395;

    explicit CCommProgressDlg(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    void SetStep(int step) { m_nStep = step; }
    // Advances the bar by one step. The bar repaints at once (the transfer
    // holds the program's one thread, so no event loop would), but at most
    // every kShowEveryMs and always at its ends: painting it for every
    // message of a long transfer costs more than the transfer itself.
    void StepIt();
    static constexpr int kShowEveryMs = 250;
    QProgressBar* ProgressBar() const { return m_pBar; }
    // Where the bar stands after the last step; it shows there at its next paint.
    int Position() const { return m_nValue; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}  // Esc does not end a transfer

private:
    QProgressBar* m_pBar = nullptr;
    int m_nStep = 1;
    int m_nValue = 0;
    bool m_bShown = false;  // a step has been shown since the range was set
    std::chrono::steady_clock::time_point m_lastShown {};
};

// The frame link's progress hook: each Begin opens a window, each End removes
// the newest one, so an exchange started from inside another's message box
// gets a window of its own.
class CCommProgressHook : public ICommProgress {
public:
    CCommProgressHook() = default;
    ~CCommProgressHook() override;
    CCommProgressHook(const CCommProgressHook&) = delete;
    CCommProgressHook& operator=(const CCommProgressHook&) = delete;

    void Begin(int steps) override;
    void Step() override;
    void End() override;
    // The newest open window, or null.
    CCommProgressDlg* Current() const { return m_windows.empty() ? nullptr : m_windows.back().get(); }

private:
    std::vector<std::unique_ptr<CCommProgressDlg>> m_windows;
};
