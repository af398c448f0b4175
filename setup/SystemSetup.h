#pragma once
// "System Preferences", page 2 of the Setup sheet: the system option bits,
// the DTMF and VKS-730/720 menu access codes and the frame model.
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

    // Controls, for the sheet's tests and the help.
    QCheckBox* OptionBox(int i) const { return m_pOption[std::size_t(i)]; }
    QLineEdit* DtmfEdit(int i) const { return m_pDtmf[std::size_t(i)]; }
    QLineEdit* MenuEdit(int i) const { return m_pMenu[std::size_t(i)]; }
    QComboBox* FrameModelList() const { return m_pFrameModel; }

private:
    std::array<QCheckBox*, kOptionCount> m_pOption{};
    std::array<QLineEdit*, kDtmfCodes> m_pDtmf{};
    std::array<QLineEdit*, kMenuCodes> m_pMenu{};
    QComboBox* m_pFrameModel = nullptr;
};
