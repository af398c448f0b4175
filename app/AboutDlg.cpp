/*
 * Builds a modal-style box whose texts come from the string table. The constructor assembles the
 * icon, the version label and a fixed notice, and OK closes it. The caption and version line are
 * static, so the texts can be had without creating a dialog.
 */
#include "app/AboutDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "app/HelpContexts.h"
#include "model/VersionCode.h"
#include "res/StringTable.h"

namespace {

enum : unsigned { kAboutPrefix = 40093, kProgramName = 40087, kVersionWord = 40094 };

QString Str(unsigned id) { return QString::fromStdString(res::LoadString(id)); }

}  // namespace

// Dropping the first character is right only while the prefix begins with its ampersand: "&About "
// plus "Orvanta 3" becomes "About Orvanta 3". A prefix with the ampersand elsewhere would lose a
// letter instead.
QString CAboutDlg::CaptionText() { return (Str(kAboutPrefix) + Str(kProgramName)).mid(1); }

QString CAboutDlg::VersionLine() {
    return Str(kProgramName) + Str(kVersionWord) + QString::fromStdString(FormatVersionCode(GetProgramVersionCode()));
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_pVersion(new QLabel(VersionLine(), this)) {
    setWindowTitle(CaptionText());
    setProperty(help::kHelpIdProperty, help::kResourceBase + IDD);
    m_pVersion->setObjectName("VersionLine");

    auto* layout = new QVBoxLayout(this);
    // Made without a parent; addLayout below hands it to the outer layout, which then owns it.
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    QIcon programIcon = QApplication::windowIcon();
    // Without an icon set on the application the pixmap would be empty, so the style's computer
    // icon stands in.
    if (programIcon.isNull()) programIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
    icon->setPixmap(programIcon.pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_pVersion);
    auto* notice = new QLabel(
        "Configuration editor for the digital intercom matrix.\n"
        "This program is protected by copyright law; copying or\n"
        "distributing it without permission is not allowed.\n\n"
        "For support, contact the dealer who supplied your frame.",
        this);
    texts->addWidget(notice);
    top->addLayout(texts);
    layout->addLayout(top);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
