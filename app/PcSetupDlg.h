#pragma once
// "PC Setup": the serial port, baud rate and network delay the frame is
// talked to with, the program password and the PC's options. OK stores them
// into the PC settings and reopens the serial port with the new values.
#include <QDialog>

#include <string>

#include "framelink/SerialLink.h"

class CEditorSheet;
class CPcSettings;
class CSerialLink;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CPcSetupDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 109 };
    // Longest network delay taken, in milliseconds: the link adds it to
    // every read time-out, which must stay a sane int.
    static constexpr unsigned kMaxNetworkDelay = kMaxNetworkDelayMs;

    explicit CPcSetupDlg(CPcSettings* settings, QWidget* parent = nullptr);

    // The link that OK reopens and the Setup sheet whose katakana pages it
    // marks; by default g_pSerialLink and the application's open Setup sheet.
    void SetSerialLink(CSerialLink* link);
    void SetSetupSheet(CEditorSheet* sheet);

    // OK: validates the delay (the dialog stays open when it is wrong), then
    // closes, stores and reopens the port.
    void accept() override;

    QComboBox* PortCombo() const { return m_pPort; }
    QComboBox* BaudList() const { return m_pBaud; }
    QLineEdit* DelayEdit() const { return m_pDelay; }
    QLineEdit* PasswordEdit() const { return m_pPassword; }
    QCheckBox* WhiteOnBlackCheck() const { return m_pWhiteOnBlack; }
    QCheckBox* KatakanaCheck() const { return m_pKatakana; }
    QCheckBox* AssignOldStationsCheck() const { return m_pAssignOld; }
    QPushButton* HelpButton() const { return m_pHelp; }

private:
    void BuildControls();
    void LoadValues();
    // The delay as typed, or a message and nothing.
    bool TakeNetworkDelay(unsigned* delay);
    void Store(unsigned delay);
    void ReopenPort();

    CPcSettings* m_pSettings;
    CSerialLink* m_pLink = nullptr;
    bool m_bLinkGiven = false;
    CEditorSheet* m_pSheet = nullptr;
    bool m_bSheetGiven = false;
    bool m_bPasswordEdited = false;

    QComboBox* m_pPort = nullptr;
    QComboBox* m_pBaud = nullptr;
    QLineEdit* m_pDelay = nullptr;
    QLineEdit* m_pPassword = nullptr;
    QCheckBox* m_pWhiteOnBlack = nullptr;
    QCheckBox* m_pKatakana = nullptr;
    QCheckBox* m_pAssignOld = nullptr;
    QPushButton* m_pHelp = nullptr;
};
