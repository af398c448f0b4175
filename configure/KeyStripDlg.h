#pragma once
// One strip of a station's panel keys: a grid with a column per key and a row
// per key function (listen, talk levels). Every value shown is a key word of
// the station, read and written through the image's key accessors only.
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "configure/KeyStripHost.h"
#include "configure/PanelHeaderDlg.h"
#include "controls/Datatbl.h"
#include "model/StationKeys.h"

struct StationPanelLayout;
class CKeyStripListDlg;
class CConfigImage;
class QFrame;
class QMenu;

// 0 main, 1 expansion, 2 assignment; 3 stands for all kinds when clearing.
enum StripKind : int { kStripMain = 0, kStripExpansion = 1, kStripAssignment = 2, kStripAll = 3 };

// Commands of the strip's context menu.
namespace keystrip_cmd {
inline constexpr int kSelectNew = 32808;
inline constexpr int kClearExpansion = 32810;
inline constexpr int kClearMain = 32811;
inline constexpr int kClearAssignment = 32812;
inline constexpr int kClearAll = 32813;
inline constexpr int kResizeColumns = 32815;
inline constexpr int kClearColumn = 32851;
inline constexpr int kInsertColumn = 32852;
inline constexpr int kDeleteColumn = 32853;
}  // namespace keystrip_cmd

// A cell's key: level 1-4 talk, 5 listen.
struct StripCellKey {
    int level = 0;
    KeyNumber key = 0;
};
inline constexpr int kListenLevel = 5;

// What became of an assignment.
enum class AssignResult {
    Done,        // stored (or the key already held the label)
    Refused,     // nothing stored: no key, a reserved key, a missing lower level...
    OneWordKey,  // a listen that would overwrite the talk of a key with one word for both
};

class CKeyStripDlg : public QWidget {
public:
    CKeyStripDlg(const StationPanelLayout& layout, int kind, int keyOffset, CKeyStripListDlg* container,
                 int station);
    ~CKeyStripDlg() override;

    // Creates the strip window and its header under parent.
    bool Create(QWidget* parent);
    CPanelHeaderDlg& Header() { return *m_pHeader; }
    int GetHeadingHeight() const;

    // Consumes panels from remaining; returns the number of columns.
    int BuildGrid(int& remaining);
    void FillCells();
    void Enable(bool on);

    // Cell map and its reverse (main strip, during a paste).
    bool MapCell(int row, int column, StripCellKey& out) const;
    bool FindCell(int level, KeyNumber key, int& row, int& column) const;

    // The editing primitives; both write the image and report a change. A
    // cell that maps to no key the image holds takes no edit.
    AssignResult AssignCell(int label, int row, int column, bool& guard, bool autoListen);
    void ClearCell(int row, int column, bool& guard);

    void ClearKeys(int kind);
    void PasteFrom(int sourceStation, const StationPanelLayout& sourceLayout);
    void SetColumnWidth(int width);
    void ScrollTo(int x);
    bool IsColumnEmpty(int column) const;

    // The column commands, on the last right-clicked column.
    void SetClickedColumn(int column) { m_nClickedColumn = column; }
    void OnClearColumn();
    void OnInsertColumn();
    void OnDeleteColumn();
    void OnResizeColumns();
    // Runs a command of the context menu.
    void OnCommand(int id);

    // Grid events, as the grid raises them.
    void OnCellClick(int button, int row, int column, int area, bool& cancel);
    void OnCellDoubleClick(int button, int row, int column, int area, bool& cancel);
    void OnRightClick(int button, int row, int column, int area, bool& cancel);
    void OnColumnWidthChanged(int column);

    // Builds the context menu for the clicked column (items carry their
    // command id as data).
    std::unique_ptr<QMenu> BuildContextMenu(int column);

    CDatatbl& Grid() { return m_grid; }
    int Kind() const { return m_nKind; }
    int FirstKeyColumn() const { return m_nFirstKeyColumn; }
    int Rows() const { return m_grid.GetRows().GetCount(); }
    int Columns() const { return m_grid.GetColumns().GetCount(); }
    bool LastKeyReserved() const { return m_bLastKeyReserved; }
    bool SeparatorShown(int lineId) const;

    // Forgets the container: a strip on its way out does nothing more.
    void Detach() { m_pContainer = nullptr; }

    CKeyStripDlg* m_pNext = nullptr;

    static constexpr int kIdGrid = 1050;

private:
    int PortFunction() const;
    int FrameWidth() const;
    int Station() const { return m_nStation; }
    int ReadKey(const StripCellKey& k) const;
    std::string CellText(int row, int column) const;
    bool KeyHeld(KeyNumber key) const;
    bool SharesOneWord(KeyNumber key) const;
    std::array<int, 5> KeyWords(KeyNumber key) const;
    bool StoreKey(const StripCellKey& k, int label);
    void RefreshColumn(int column);
    void ColourColumn(int column);
    void SetCellColour(int row, int column, bool white);
    bool Store(int column, const StripCellKey& k, int label);
    void PlaceSeparators();
    int LastUsableColumn() const;
    bool CopyColumn(int to, int from);
    void NotifyModified();
    void ClearCellMain6To15(int column, const StripCellKey& k);
    bool IsPressToTakeBack(int row, int column) const;

    // The last press on a key cell: the press that starts a double click
    // assigns the chosen label before the double click is known, so the
    // double click puts the key and the modified state back as they were
    // and then clears, as a plain clear of the cell does.
    struct Press {
        bool armed = false;
        unsigned number = 0;  // among the presses on every strip
        int row = -1, column = -1;
        std::array<std::uint8_t, model::key_block::kSize> before{}, after{};
        CKeyStripHost::ModifiedState modified;
    };
    Press m_press;

    const StationPanelLayout& m_layout;
    int m_nKind;
    int m_nKeyOffset;
    int m_nStation;
    CKeyStripListDlg* m_pContainer;
    QPointer<CPanelHeaderDlg> m_pHeader;  // a child of the container, not of the strip
    CDatatbl m_grid;
    int m_nClickedColumn = 0;
    bool m_bBuilding = true;
    bool m_bLastKeyReserved = false;
    bool m_bSecondKeyRow = false;
    bool m_bEnabled = false;
    int m_nHorizontalOffset = 0;
    int m_nFirstKeyColumn = 0;
    QFrame* m_pHLine = nullptr;
    QFrame* m_pVLines[3] = {nullptr, nullptr, nullptr};
};
