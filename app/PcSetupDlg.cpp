/*
 * Lets the user edit the port, password and preferences held in a CPcSettings object. The
 * constructor builds the controls and then fills them from the settings; Cancel leaves the
 * settings as they were. OK checks the delay first, then closes the dialog, copies the controls
 * into the settings and reopens the serial port with them. The changes go into the settings object
 * only; this code does not write the settings file itself.
 */
#include "app/PcSetupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/EditorSheet.h"
#include "app/HelpContexts.h"
#include "app/OrveditApp.h"
#include "app/PcSettings.h"
#include "app/WaitCursor.h"
#include "framelink/SerialLink.h"
#include "model/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/SerialDevices.h"
#include "res/StringTable.h"

namespace {

enum : unsigned {
    kBaudLabel = 40011, kPasswordLabel = 40019, kPortLabel = 40026, kPortNotOpened = 40220,
    kPasswordNotStored = 63301, kNotAnUnsigned = 63302, kDelayOutOfRange = 63303,
};

// What a set password shows until the user edits it; the record itself is never shown.
const QString kPasswordPlaceholder(8, QChar('*'));
constexpr int kMaxTextLength = 79;  // what the settings file gives back
constexpr int kStandardBaud = 57600;
constexpr int kSetupHardwareLabelsPage = 0, kSetupLinkingPage = 3;

QString Str(unsigned id) { return QString::fromStdString(res::LoadString(id)); }

}  // namespace

// The controls must exist before LoadValues fills them. The settings object is kept by pointer and
// must outlive the dialog.
CPcSetupDlg::CPcSetupDlg(CPcSettings* settings, QWidget* parent) : QDialog(parent), m_pSettings(settings) {
    WaitCursor wait;
    setWindowTitle("PC Setup");
    setProperty(help::kHelpIdProperty, help::kResourceBase + IDD);
    BuildControls();
    LoadValues();
}

// The flag tells "null was given" from "nothing was given": after SetSerialLink(nullptr)
// ReopenPort does nothing, while without this call it falls back to g_pSerialLink.
void CPcSetupDlg::SetSerialLink(CSerialLink* link) {
    m_pLink = link;
    m_bLinkGiven = true;
}

// Works like SetSerialLink: a null sheet given here means no page is marked stale, and the
// application's own Setup sheet is not looked up.
void CPcSetupDlg::SetSetupSheet(CEditorSheet* sheet) {
    m_pSheet = sheet;
    m_bSheetGiven = true;
}

void CPcSetupDlg::BuildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* comms = new QGroupBox("Communications", this);
    auto* commsForm = new QFormLayout(comms);
    m_pPort = new QComboBox(comms);
    m_pPort->setEditable(true);
    // Text typed into the box is used as the port name but is not added to the list when Enter is
    // pressed.
    m_pPort->setInsertPolicy(QComboBox::NoInsert);
    m_pPort->lineEdit()->setMaxLength(kMaxTextLength);
    QStringList ports{"COM1", "COM2", "COM3", "COM4"};
    // COM1-COM4 already stand for ttyS0-ttyS3.
    for (const std::string& device : platform::ListSerialDevices()) {
        static const char* const kNamedByCom[] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
        if (std::find(std::begin(kNamedByCom), std::end(kNamedByCom), device) != std::end(kNamedByCom)) continue;
        ports << QString::fromStdString(device);
    }
    // The order is plain character order, so a path such as /dev/ttyUSB0 comes before COM1.
    ports.sort();
    m_pPort->addItems(ports);
    commsForm->addRow(Str(kPortLabel), m_pPort);
    m_pBaud = new QComboBox(comms);
    commsForm->addRow(Str(kBaudLabel), m_pBaud);
    m_pDelay = new QLineEdit(comms);
    commsForm->addRow("Network Delay (ms)", m_pDelay);
    layout->addWidget(comms);

    auto* security = new QGroupBox("Security", this);
    auto* securityForm = new QFormLayout(security);
    m_pPassword = new QLineEdit(security);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pPassword->setMaxLength(kMaxTextLength);
    // Only the user's own edits arrive here, not the setText calls in LoadValues or below, so the
    // flag stays false until the field is really touched. Capitals are forced because the password
    // entry dialog forces them too; a password stored in small letters could not be typed there.
    connect(m_pPassword, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_bPasswordEdited = true;
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = m_pPassword->cursorPosition();
            m_pPassword->setText(upper);
            m_pPassword->setCursorPosition(cursor);
        }
    });
    securityForm->addRow(Str(kPasswordLabel), m_pPassword);
    layout->addWidget(security);

    auto* prefs = new QGroupBox("Preferences", this);
    auto* prefsLayout = new QVBoxLayout(prefs);
    m_pWhiteOnBlack = new QCheckBox("Print Label Strips as White on Black", prefs);
    m_pKatakana = new QCheckBox("Enable Katakana Entry", prefs);
    m_pAssignOld = new QCheckBox("Assign old stations", prefs);
    prefsLayout->addWidget(m_pWhiteOnBlack);
    prefsLayout->addWidget(m_pKatakana);
    prefsLayout->addWidget(m_pAssignOld);
    // Its value still passes through unchanged.
    m_pAssignOld->hide();
    layout->addWidget(prefs);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_pHelp = buttons->button(QDialogButtonBox::Help);
    m_pHelp->setShortcut(QKeySequence(Qt::Key_F1));
    connect(buttons, &QDialogButtonBox::accepted, this, &CPcSetupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPcSetupDlg::reject);
    connect(m_pHelp, &QPushButton::clicked, this, [] { AppWinHelp(help::kResourceBase + IDD); });
    layout->addWidget(buttons);
}

void CPcSetupDlg::LoadValues() {
    const CPcSettings& s = *m_pSettings;
    // The name is set as text first, so a stored port that is not in the list, such as an
    // unplugged device, is still shown and survives OK. If it is in the list, that entry is
    // selected as well.
    m_pPort->setEditText(QString::fromStdString(s.m_strSerialPort));
    const int match = m_pPort->findText(QString::fromStdString(s.m_strSerialPort));
    if (match >= 0) m_pPort->setCurrentIndex(match);

    // A stored rate other than the standard one is kept on offer, so that OK
    // without a choice does not turn it into nothing.
    m_pBaud->addItem(QString::number(kStandardBaud));
    if (s.m_nBaudRate > 0 && s.m_nBaudRate != kStandardBaud) m_pBaud->addItem(QString::number(s.m_nBaudRate));
    // With 9600 stored the list is 57600, 9600 and index 1 is chosen. A stored rate of zero or
    // less was not added, findText gives -1, and the standard rate at index 0 is taken.
    m_pBaud->setCurrentIndex(std::max(0, m_pBaud->findText(QString::number(s.m_nBaudRate))));

    m_pDelay->setText(QString::number(std::max(0, s.m_nNetworkDelay)));
    m_pPassword->setText(s.HasPassword() ? kPasswordPlaceholder : QString());
    // While this stays false, Store leaves the password alone, so the placeholder is not stored as
    // a password by a plain OK.
    m_bPasswordEdited = false;
    m_pWhiteOnBlack->setChecked(s.m_bLabelStripsWhiteOnBlack != 0);
    m_pKatakana->setChecked(s.m_bEnableKatakana != 0);
    m_pAssignOld->setChecked(s.m_bAssignOldStations != 0);
}

// Writes *delay only when it returns true; otherwise it shows the reason and selects the text for
// retyping. Blanks around the number are ignored, so " 250 " gives 250.
bool CPcSetupDlg::TakeNetworkDelay(unsigned* delay) {
    const QString text = m_pDelay->text().trimmed();
    // A sign or decimal point fails here, so "-5" and "1.5" are refused as not unsigned, as is an
    // empty field.
    bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    bool ok = false;
    const qulonglong value = digits ? text.toULongLong(&ok) : 0;
    unsigned problem = 0;
    // ok is false when the digits do not fit 64 bits; such a number gets the same message as text
    // that is no number. One that fits but exceeds the maximum gets the range message.
    if (!digits || !ok) problem = kNotAnUnsigned;
    else if (value > kMaxNetworkDelay) problem = kDelayOutOfRange;
    if (problem) {
        platform::AppMessageBox(res::LoadString(problem), platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        m_pDelay->setFocus();
        m_pDelay->selectAll();
        return false;
    }
    *delay = static_cast<unsigned>(value);
    return true;
}

// The delay is checked before anything is stored, so a refused entry leaves the dialog open and
// the settings untouched. Store must precede ReopenPort, which takes its values from the settings.
void CPcSetupDlg::accept() {
    unsigned delay = 0;
    if (!TakeNetworkDelay(&delay)) return;
    QDialog::accept();
    Store(delay);
    ReopenPort();
}

void CPcSetupDlg::Store(unsigned delay) {
    CPcSettings& s = *m_pSettings;
    s.m_strSerialPort = m_pPort->currentText().trimmed().toStdString();
    s.m_nBaudRate = m_pBaud->currentText().toInt();
    s.m_nNetworkDelay = static_cast<int>(delay);
    s.m_bAssignOldStations = m_pAssignOld->isChecked() ? 1 : 0;
    s.m_bLabelStripsWhiteOnBlack = m_pWhiteOnBlack->isChecked() ? 1 : 0;

    // An edited field that is now empty removes the password. On failure the old password stays in
    // force, and the other settings are stored all the same.
    if (m_bPasswordEdited && !s.SetPassword(m_pPassword->text().toStdString()))
        ShowError(kPasswordNotStored);

    const int katakana = m_pKatakana->isChecked() ? 1 : 0;
    // The pages are marked only when the option really changed, and after the new value is in
    // place, so that a refresh finds it.
    if (katakana != s.m_bEnableKatakana) {
        s.m_bEnableKatakana = katakana;
        CEditorSheet* sheet = m_bSheetGiven ? m_pSheet : (GetApp() ? GetApp()->SetupSheet() : nullptr);
        if (sheet) {
            sheet->MarkPageStale(kSetupHardwareLabelsPage);
            sheet->MarkPageStale(kSetupLinkingPage);
        }
    }
}

// The port is closed and opened again on each OK, even when no port setting changed. If opening
// fails the user is told, but the new settings remain stored.
void CPcSetupDlg::ReopenPort() {
    CSerialLink* link = m_bLinkGiven ? m_pLink : g_pSerialLink;
    // Without a link object the first exchange opens the port with the new values.
    if (!link) return;
    const CPcSettings& s = *m_pSettings;
    link->ClosePort();
    if (!link->OpenPort(s.m_strSerialPort, s.m_nBaudRate, s.m_nNetworkDelay)) ShowError(kPortNotOpened);
}
