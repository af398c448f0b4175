#pragma once
// Configure > Applications: the interfaces that are "applications" (2-wire
// party line, IFB out / program in, telephone, telephone IFB, two-way radio)
// and, for the one chosen, a column of check boxes whose meaning depends on
// its port function. Each click flips one bit of the working image.
#include <array>
#include <string>
#include <vector>

#include "controls/ControlLayout.h"
#include "controls/Datatbl.h"
#include "controls/GridSorter.h"
#include "app/EditorPage.h"

class QCheckBox;
class QLabel;
class CORVEDITApp;

// Port functions that the page lists.
bool IsApplicationPort(int port);

class CCfgApplicationPg : public CEditorPage {
    Q_OBJECT
public:
    static constexpr int IDD = 186;
    static constexpr int kPageIndex = 0;
    static constexpr int kGridId = 1044;
    static constexpr int kPictureId = 1196, kLabelId = 1197, kDescriptionId = 1198;
    static constexpr int kInfoId = 1351;
    static constexpr std::array<int, 5> kBoxIds = {1284, 1344, 1345, 1346, 1347};

    explicit CCfgApplicationPg(QWidget* parent = nullptr);
    ~CCfgApplicationPg() override;

    bool OnInitDialog() override;
    void OnDestroy() override;

    void ShowSelectedInterface();
    void OnGridClick(int row, int column, int area);
    // Box 0-4 (top to bottom) was clicked.
    void OnOptionClicked(int box);

    CDatatbl& Grid() { return m_grid; }
    QCheckBox* OptionBox(int box) const { return m_boxes[static_cast<std::size_t>(box)]; }
    int ShownPort() const { return m_nPort; }

    // What each box stands for.
    enum class Option { None, PartyLineEnable, AutoListen, GlobalIfb, GlobalLatchDisable, InUseTally,
                        OffHookTally, ReceiverTally, PreventCallOut };
    static std::array<Option, 5> OptionsForFunction(int portFunction);
    static const char* OptionCaption(Option option);
    static int ReadOption(Option option, int port);
    static void StoreOption(Option option, int port, bool on);

private:
    void SetGridHeadings();
    void HideOptionControls();
    void FillInterfaceGrid();

    CORVEDITApp* m_pApp;
    CGridSorter m_sorter;
    CDatatbl m_grid;
    QLabel* m_pPicture = nullptr;
    QLabel* m_pLabel = nullptr;
    QLabel* m_pDescription = nullptr;
    QLabel* m_pInfo = nullptr;
    std::array<QCheckBox*, 5> m_boxes{};
    int m_nPort = 0;
    int m_nPortFunction = 0;
};
