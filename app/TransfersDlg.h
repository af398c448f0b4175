#pragma once
// The modal "Transfers" dialog (File > Transfers...): selects the frame's
// operating configuration, copies a configuration from a source (stored
// configuration, PC memory, file) to a destination (stored configuration, PC
// memory, file, trash can) and resets the whole system. The work itself is
// done by the transfer actions of the frame link; this window collects the
// choices.
#include <QDialog>

#include "controls/Datatbl.h"
#include "framelink/TransferActions.h"

class CORVEDITApp;
class QComboBox;
class QPushButton;

// The view's file and on-line commands, as the transfer actions need them.
class CViewTransferShell : public ITransferShell {
public:
    explicit CViewTransferShell(CORVEDITApp* app) : m_pApp(app) {}
    bool IsModified() const override;
    void ClearModified() override;
    int OpenFile() override;
    int SaveFileAs() override;
    void FileNew() override;
    void OnLineCommand() override;
    void RefreshAfterLoad() override;
    std::string AskFileToDelete() override;
    void ShowWaitCursor(bool on) override;

private:
    CORVEDITApp* m_pApp;
};

class CTransfersDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids of the template.
    enum : int {
        IDC_OPERATING_CONFIG = 1407,
        IDC_RESET_SYSTEM = 1420,
        IDC_DESTINATION_LIST = 1050,
        IDC_SOURCE_LIST = 1051,
        IDD_TRANSFERS = 236,
    };

    explicit CTransfersDlg(ITransferShell* shell, QWidget* parent = nullptr);

    // Opening: asks the frame (under the transfer flag) and fills the
    // controls. DoModal runs it, then the dialog.
    void OnInitDialog();
    int DoModal();

    // OK: closes the dialog, then applies a changed operating configuration
    // and runs the chosen transfer.
    void OnOK();
    void OnResetSystem();

    bool FrameAnswered() const { return m_bFrameAnswered; }
    int OperatingAtOpening() const { return m_nOperatingAtOpening; }
    int Source() const { return m_nSource; }
    int Destination() const { return m_nDestination; }
    CDatatbl& SourceList() { return m_sourceList; }
    CDatatbl& DestinationList() { return m_destinationList; }
    QComboBox* OperatingCombo() const { return m_pCombo; }
    QPushButton* ResetButton() const { return m_pResetButton; }
    // What OK's two steps did (Nothing until OK ran).
    TransferOutcome OperatingOutcome() const { return m_operatingOutcome; }
    TransferOutcome TransferResult() const { return m_transferOutcome; }

private:
    void SetUpList(CDatatbl& list, const char* heading);
    void FillList(CDatatbl& list, const std::vector<int>& items);
    int ItemOfRow(CDatatbl& list, int row);
    void OnListClick(CDatatbl& list, bool source, int row, int area);
    void OnListRowChanged(CDatatbl& list, bool source, int row);
    void ChooseSource(int item);

    ITransferShell* m_pShell;
    CDatatbl m_sourceList;
    CDatatbl m_destinationList;
    QComboBox* m_pCombo = nullptr;
    QPushButton* m_pResetButton = nullptr;
    std::vector<std::string> m_itemNames;
    bool m_bFrameAnswered = false;
    bool m_bTwoConfigFrame = false;
    int m_nOperatingAtOpening = kTransferNone;
    int m_nSource = kTransferNone;
    int m_nDestination = kTransferNone;
    TransferOutcome m_operatingOutcome = TransferOutcome::Nothing;
    TransferOutcome m_transferOutcome = TransferOutcome::Nothing;
};

// Makes File > Transfers... (and its toolbar button) run the dialog.
void InstallTransfersCommand(CORVEDITApp& app);
