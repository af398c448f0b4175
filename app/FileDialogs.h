#pragma once
// The file questions of the view and of Transfers, behind a service so that
// tests can answer them. Paths come back empty when the user cancelled.
// owner is the window that asks: the dialog stays over it, and should it go
// away while the dialog is open, the dialog goes with it (as cancelled).
#include <QStringList>

#include <string>

class QWidget;

class CFileDialogs {
public:
    virtual ~CFileDialogs() = default;
    virtual std::string AskOpenPath(QWidget* owner) = 0;
    // Asks before overwriting an existing file.
    virtual std::string AskSavePath(QWidget* owner) = 0;
    // The file the Trash Can of Transfers is to delete.
    virtual std::string AskDeletePath(QWidget* owner) = 0;
};

// The Qt dialogs: filter "ORVNTA Files (*.cfg)" and "All Files (*.*)",
// default extension .cfg, starting in the current directory.
class CQtFileDialogs : public CFileDialogs {
public:
    std::string AskOpenPath(QWidget* owner) override;
    std::string AskSavePath(QWidget* owner) override;
    std::string AskDeletePath(QWidget* owner) override;
};

// The dialogs' name filters: configuration files, then all files. The
// program's "*.*" becomes "*", which on this system also shows files
// without an extension.
QStringList ConfigFileFilters();
