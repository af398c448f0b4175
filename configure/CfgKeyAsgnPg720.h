#pragma once
// Configure page 3, "Key Assignments": choose a station in the label list,
// then assign labels to the keys of its panels in the strips on the right.
#include <functional>
#include <memory>

#include "configure/KeyStripHost.h"
#include "controls/Datatbl.h"
#include "controls/GridSorter.h"
#include "app/EditorPage.h"

class CLabelFilterDlg;
class CSelectedStationDlg;
class CKeyStripListDlg;
class QLabel;
class QMenu;
class QScrollBar;

class CCfgKeyAsgnPg720 : public CEditorPage, public CKeyStripHost {
    Q_OBJECT
public:
    static constexpr int kDialogId = 288;
    // Help names the page by the id its dialog had before it was redrawn.
    static constexpr int kHelpKey = 184;
    static constexpr int kPageIndex = 3;
    // Controls of the page.
    static constexpr int kIdList = 1144;
    static constexpr int kIdCaption = 1141;
    static constexpr int kIdFilterPlace = 1479;
    static constexpr int kIdStationPlace = 1480;
    static constexpr int kIdStripPlace = 1481;
    static constexpr int kIdVScroll = 1495;
    static constexpr int kIdHScroll = 1496;
    // Context menu 268.
    static constexpr int kCmdPaste = 32842;
    static constexpr int kCmdCopy = 32843;
    static constexpr int kCmdPreview = 32844;

    explicit CCfgKeyAsgnPg720(QWidget* parent = nullptr);
    ~CCfgKeyAsgnPg720() override;

    bool OnInitDialog() override;
    void OnRelayout() override;
    void OnDestroy() override;

    void FillLabelList(int classIndex);
    void SelectNew() override;
    void RebuildStrips();
    bool MarkStationRow(int station);
    void OnPreviewClosed();
    void OpenLabelStripPreview();
    // Menu 268 for the current state (items carry their command id as data).
    std::unique_ptr<QMenu> BuildContextMenu();
    void OnCommand(int id);

    // Grid events of the label list.
    void OnListRowChanged();
    void OnListClick(int button, int row, int column, int area, bool& cancel);
    void OnListDoubleClick(int button, int row, int column, int area, bool& cancel);
    void OnListRightClick(int button, int row, int column, int area, bool& cancel);

    // CKeyStripHost
    int KeyEditMode() const override { return m_nMode; }
    int ShownStation() const override { return m_nStation; }
    int ChosenLabel() const override { return m_nChosenLabel; }
    void NotifyModified() override { CEditorPage::NotifyModified(); }
    ModifiedState SaveModifiedState() const override;
    void RestoreModifiedState(const ModifiedState& state) override;

    // Creates the label-strip preview window for the page's station at the
    // given rectangle, or returns null. Installed by the program (the preview
    // lives in the diagnostics library).
    using PreviewFactory = std::function<QWidget*(CCfgKeyAsgnPg720& page, const QRect& rect)>;
    static PreviewFactory& LabelStripPreviewFactory();

    CDatatbl& List() { return m_list; }
    CLabelFilterDlg& FilterPanel() { return *m_pFilter; }
    CSelectedStationDlg& StationPanel() { return *m_pStationPanel; }
    CKeyStripListDlg& StripList() { return *m_pStrips; }
    QWidget* FilterPlaceholder() const { return m_pFilterPlace; }
    QScrollBar* VerticalBar() const { return m_pVScroll; }
    QScrollBar* HorizontalBar() const { return m_pHScroll; }

    int m_nMode = 0;
    int m_nStation = 0;
    int m_nChosenLabel = 0;
    int m_nCopySource = 0;
    QWidget* m_pPreview = nullptr;
    bool m_bFirstInit = true;

private:
    void AddLabelRows(int id, bool remote);
    int FindStationRow(int station);
    void ShowStationOfRow(int row);
    static int LabelFilterFirstRadio();

    CDatatbl m_list;
    CGridSorter m_sorter;
    QLabel* m_pCaption = nullptr;
    QWidget* m_pFilterPlace = nullptr;
    QWidget* m_pStationPlace = nullptr;
    QWidget* m_pStripPlace = nullptr;
    QScrollBar* m_pVScroll = nullptr;
    QScrollBar* m_pHScroll = nullptr;
    CLabelFilterDlg* m_pFilter = nullptr;
    CSelectedStationDlg* m_pStationPanel = nullptr;
    CKeyStripListDlg* m_pStrips = nullptr;
};
