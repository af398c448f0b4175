#pragma once
// The file-open and file-save questions of the view, behind a service so that
// tests can answer them. Paths come back empty when the user cancelled.
#include <QStringList>

#include <string>

class CFileDialogs {
public:
    virtual ~CFileDialogs() = default;
    virtual std::string AskOpenPath() = 0;
    // Asks before overwriting an existing file.
    virtual std::string AskSavePath() = 0;
};

// The Qt dialogs: filter "ORVNTA Files (*.cfg)" and "All Files (*.*)",
// default extension .cfg, starting in the current directory.
class CQtFileDialogs : public CFileDialogs {
public:
    std::string AskOpenPath() override;
    std::string AskSavePath() override;
};

// The dialogs' name filters: configuration files, then all files. The
// program's "*.*" becomes "*", which on this system also shows files
// without an extension.
QStringList ConfigFileFilters();
