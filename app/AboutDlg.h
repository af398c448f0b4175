#pragma once
// Help > About: the program's name and version, and a short notice.
#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 100 };
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "About Orvanta 3": the menu text without its mnemonic ampersand.
    static QString CaptionText();
    // "Orvanta 3  - Version 2.4.1" and so on.
    static QString VersionLine();
    QLabel* VersionLabel() const { return m_pVersion; }

private:
    QLabel* m_pVersion;
};
