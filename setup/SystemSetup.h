#pragma once
// "System Preferences", page 2 of the Setup sheet: the system option bits,
// the DTMF and VKS-730/720 menu access codes and the frame model.
#include <QString>

#include <array>

#include "app/EditorPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CSystemSetup : public CEditorPage {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdSettingsGroup = 1473,
        kIdFrameModelStatic = 1460,
        kIdFrameModel = 1459,
        kIdAccessGroup = 1474,
        kIdFirstDtmfStatic = 1293,
        kIdFirstDtmfEdit = 1301,
        kIdFirstMenuStatic = 1309,
        kIdFirstMenuEdit = 1313,
    };
    static constexpr int kDialogId = 195;
    static constexpr int kPageIndex = 2;
    static constexpr int kOptionCount = 6;
    static constexpr int kDtmfCodes = 8;
    static constexpr int kMenuCodes = 4;

    explicit CSystemSetup(QWidget* parent = nullptr);
    ~CSystemSetup() override;

    bool OnInitDialog() override;
    void OnRelayout() override;

    void LoadFromImage();
    void ValidateDtmfAccessCode(int index);
    void ValidateMenuAccessCode(int index);

    // Controls, for the sheet's tests and the help.
    QCheckBox* OptionBox(int i) const { return m_pOption[std::size_t(i)]; }
    QLineEdit* DtmfEdit(int i) const { return m_pDtmf[std::size_t(i)]; }
    QLineEdit* MenuEdit(int i) const { return m_pMenu[std::size_t(i)]; }
    QComboBox* FrameModelList() const { return m_pFrameModel; }

    void DiscardPendingEdits() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Members and controls in both directions (true: controls to members).
    void UpdateData(bool save);
    // Stores text as code slot when it is a whole code and differs from what
    // is stored; refuses 1-3 digits with a message.
    void ValidateAccessCode(const QString& text, bool menu, int index);

    std::array<QCheckBox*, kOptionCount> m_pOption{};
    std::array<QLineEdit*, kDtmfCodes> m_pDtmf{};
    std::array<QLineEdit*, kMenuCodes> m_pMenu{};
    QComboBox* m_pFrameModel = nullptr;

    std::array<QString, kDtmfCodes> m_strDtmf;
    std::array<QString, kMenuCodes> m_strMenu;
};
