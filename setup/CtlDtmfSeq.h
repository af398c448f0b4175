/*
 * Declares a page that keeps its whole state in members: four grids, a sorter for each, the route
 * editing mode with the label chosen for placing, and the katakana entry state. The public On
 * methods cover the views and the start and end of route editing, while the private cell handlers
 * take a row and a column. A row number is only a place in the grid and changes with sorting, so
 * the OfRow lookups turn it into an attachment id.
 */
#pragma once
// "Attachments", page 1 of the Setup sheet: names, activation flags and
// availability of the relays, routes and DTMF sequences, and the sources and
// destinations of the routes, chosen from a label list while "Edit
// Source-Destination" is active.
#include <QPointer>

#include <vector>

#include "controls/ControlLayout.h"
#include "controls/Datatbl.h"
#include "controls/GridSorter.h"
#include "app/EditorPage.h"
#include "setup/Katakana.h"

// Forward declarations are enough here, because the class holds these controls only by pointer;
// code that calls them needs the full Qt headers.
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CCtlDtmfSeq : public CEditorPage {
    Q_OBJECT
public:
    // The ids do not form one run: the filter buttons go from 1423 to 1426 and then to 1428, so a
    // loop has to list them and cannot count upward. The sequences grid, 1047, likewise comes
    // before the relays grid, 1048.
    enum ControlId : int {
        kIdViewGroup = 1292,
        kIdRelays = 1067,
        kIdRoutes = 1068,
        kIdSequences = 1069,
        kIdRelaysGrid = 1048,
        kIdRoutesGrid = 1049,
        kIdSequencesGrid = 1047,
        kIdLabelsGrid = 1018,
        kIdEditSourceDestination = 1420,
        kIdEndEdits = 1421,
        kIdFilterGroup = 1422,
        kIdFilterStatic = 1472,
        kIdFilterStation = 1423,
        kIdFilterInterface = 1424,
        kIdFilterPartyLines = 1425,
        kIdFilterFixedGroups = 1426,
        kIdFilterAll = 1428,
        kIdEnterKatakana = 1467,
        kIdMarkerRoutes = 1470,
        kIdMarkerLabels = 1471,
    };
    static constexpr int kDialogId = 193;
    static constexpr int kPageIndex = 1;

    explicit CCtlDtmfSeq(QWidget* parent = nullptr);
    ~CCtlDtmfSeq() override;

    bool OnInitDialog() override;
    void OnRelayout() override;
    void OnDestroy() override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;

    // Views and route editing.
    void OnRelays();
    void OnRoutes();
    void OnDtmfSequences();
    void OnEditSourceDestination();
    void OnEndEdits();
    void FillLabelsGrid(int classMask);

    bool IsEditingRoutes() const { return m_bEditRoutes != 0; }
    int ChosenLabel() const { return m_nChosenLabel; }
    bool KatakanaMode() const { return m_katakana.mode != 0; }

    // These return the members themselves, so a reference is valid only as long as the page lives.
    CDatatbl& RelaysGrid() { return m_relays; }
    CDatatbl& RoutesGrid() { return m_routes; }
    CDatatbl& SequencesGrid() { return m_sequences; }
    CDatatbl& LabelsGrid() { return m_labels; }

private:
    void BuildRelaysGrid();
    void BuildRoutesGrids();
    void BuildSequencesGrid();
    void ApplyRouteColumns();
    void FillRelaysGrid();
    void FillRoutesGrid();
    void ResortRoutes(int row, int column);
    void FillSequencesGrid();
    void RefillLabelsByFilter();
    void ShowSelectedView();
    void ShowRouteEditingControls();

    void OnRelaysCellChanged(int row, int column);
    void OnRoutesCellChanged(int row, int column);
    void OnSequencesCellChanged(int row, int column);
    void OnLabelsRowChanged();
    void OnRoutesClick(int row, int column, int area);
    void OnRoutesDoubleClick(int row, int column, int area);
    bool OnRoutesKey(int key, Qt::KeyboardModifiers modifiers);
    bool OnLabelsKey(int key);
    // Column 2 of any of the three grids; attachment id n.
    void StoreName(CDatatbl& grid, int row, int n, bool activates, int talkColumn, int availableColumn);
    void PlaceChosenLabel(int row, int column);
    void ClearRouteCell(int row, int column);
    // The attachment a row stands for; 0 for none.
    int RelayOfRow(int row) const;
    int RouteOfRow(int row) const;
    int SequenceOfRow(int row) const;
    int FilterMask() const;

    CDatatbl m_relays, m_routes, m_sequences, m_labels;
    // Declared after the grids and therefore destroyed before them, so a sorter that is attached
    // to a grid by pointer does not outlive it.
    CGridSorter m_relaysSorter, m_routesSorter, m_labelsSorter, m_sequencesSorter;
    unsigned char m_bEditRoutes = 0;
    short m_nChosenLabel = 0;
    // Kept in the page because a pair such as K, A arrives as two key events, and the first letter
    // has to last until the second.
    RomajiEntryState m_katakana;
    bool m_bFirstInitDone = false;

    QGroupBox* m_pViewGroup = nullptr;
    QRadioButton* m_pRelays = nullptr;
    QRadioButton* m_pRoutes = nullptr;
    QRadioButton* m_pSequences = nullptr;
    QPushButton* m_pEditSourceDestination = nullptr;
    QPushButton* m_pEndEdits = nullptr;
    QGroupBox* m_pFilterGroup = nullptr;
    QLabel* m_pFilterStatic = nullptr;
    std::vector<QRadioButton*> m_filterRadios;  // Station, Interface, Party Lines, Fixed Groups, All
    QCheckBox* m_pEnterKatakana = nullptr;
    QLabel* m_pMarkerRoutes = nullptr;
    QLabel* m_pMarkerLabels = nullptr;

};
