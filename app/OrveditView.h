#pragma once
// The view in the main window. It shows only a background whose colour tells
// whether the program is on-line, and carries the main window's commands:
// the file commands, going on-line and off-line, opening the two sheets on a
// page, and opening the dialogs of the other subsystems.
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

#include "app/FileDialogs.h"

class CORVEDITApp;

class CORVEDITView : public QWidget {
    Q_OBJECT
public:
    explicit CORVEDITView(CORVEDITApp* app, QWidget* parent = nullptr);

    // ---- commands that other parts call ------------------------------------------
    void OnFileNew();
    int OnFileOpen();
    // owner: the window that asks when a file must be chosen; the main window
    // when none is given.
    int OnFileSave(QWidget* owner = nullptr);
    int SaveFileAs(QWidget* owner = nullptr);
    void OnFileSaveAs();
    void OnGoOffLine();
    void OnOnLine();
    void ShowSetupSheet(int page);
    void ShowConfigSheet(int page);
    void OnHardwareStatus();
    bool OnChangeColors();
    void OnFilePrint();

    // Runs a command of the menu table; false when the view has no handler.
    bool OnCommand(int command);
    // Update rules of the menu table.
    bool IsCommandEnabled(int command) const;
    bool IsCommandChecked(int command) const;

    // The save question of New, Close and Go Off-Line: true to go on.
    bool SaveQuestion();
    // Saves until it works or the user gives up: true when saved.
    bool SaveWithRetry();

    // Windows of the other subsystems (Transfers, Reports, PC Setup, Event Log,
    // Firmware Version Report, Link Map, Hardware Status, print setup, help):
    // their owners install how the command runs them; without one the command
    // is disabled.
    void SetCommandHandler(int command, std::function<void()> handler);
    bool HasCommandHandler(int command) const { return m_handlers.count(command) != 0; }
    void SetFileDialogs(CFileDialogs* dialogs) { m_pFileDialogs = dialogs; }
    CFileDialogs& FileDialogs() { return *m_pFileDialogs; }

    // The last On-Line was refused at the question about discarding changes.
    bool OnLineRefused() const { return m_bOnLineRefused; }

    // After a failed File > Save or Save As, why the file was not written
    // (nothing when the user cancelled the file dialog).
    void ReportSaveFailure();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Checks that the current directory still exists; otherwise says so and
    // goes back to the program directory.
    void CheckDirectory();
    // Sends the file name block under the transfer flag; 1 when it went.
    // A failure is told once: the message failure, with the link's reason.
    int SendFileName(unsigned failure);
    void RunHandler(int command);
    void ShowSheet(bool setup, int page);

    std::string m_strLastSaveError;
    bool m_bOnLineRefused = false;

    CORVEDITApp* m_pApp;
    std::map<int, std::function<void()>> m_handlers;
    CQtFileDialogs m_qtFileDialogs;
    CFileDialogs* m_pFileDialogs = &m_qtFileDialogs;
};
