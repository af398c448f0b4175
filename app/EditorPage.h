#pragma once
// What every page of the "Setup" and "Configure" sheets does the same way:
// finding its sheet, marking itself current, reloading when another page made
// it stale, announcing a change, following the page area, and controls bound
// to a field of the working image.
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "controls/ControlLayout.h"
#include "controls/Datatbl.h"
#include "platform/gui/PropertyPage.h"

class CConfigImage;
class CEditorSheet;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CEditorPage : public CPropertyPage {
    Q_OBJECT
public:
    enum class SheetKind { Setup, Configure };

    CEditorPage(SheetKind sheet, int pageIndex, int dialogId, QWidget* parent = nullptr);
    ~CEditorPage() override;

    // The open sheet of this page's kind; null while it is not reachable
    // (before the application knows it, or in a page made on its own).
    CEditorSheet* EditorSheet() const;

    // A page another page made stale is loaded again from the image.
    bool OnSetActive() override;
    // Open grid editors are dropped and the bound text fields show the image
    // again: what was typed and not stored goes with the sheet.
    void DiscardPendingEdits() override;
    // The recorded controls follow the page area; the label's picture, text
    // and description are painted again.
    void OnRelayout() override;

protected:
    // The end of a (re)load: the page shows what the image holds.
    void MarkCurrent();
    // A change was written into the working image. Without a sheet the change
    // is still marked, so it is neither lost to a close nor left unsaved.
    void NotifyModified();

    // Records the controls' rectangles of m_layout, once.
    void RecordLayout();
    bool LayoutRecorded() const { return m_bLayoutRecorded; }
    // Moves the recorded controls from the page area at layout time to the
    // current one; nothing before they are recorded or while no area is known.
    void FollowPageArea();

    // The label's picture, text and description shown beside a list; the
    // text and description take the Katakana font when the user has one.
    void ShowsLabel(QLabel* picture, QLabel* label, QLabel* description);
    void UseKatakanaFont();
    // Shows a row's label there: its type picture (none for the empty one)
    // and its text and description as a grid cell holds them.
    void ShowLabel(int picture, const std::string& text, const std::string& description);
    void ClearLabel();

    // ---- controls bound to the working image --------------------------------------------
    // Each is filled from its getter by RefreshBindings (which stores nothing)
    // and, when the user changes it, stores the state shown through its setter
    // and announces the change.
    using CheckGetter = std::function<bool(const CConfigImage&)>;
    using CheckSetter = std::function<void(CConfigImage&, bool)>;
    void BindCheck(QCheckBox* box, CheckGetter get, CheckSetter set);
    // A list whose entries carry their value as item data; a value the list
    // does not hold shows as no choice. set returns false when it refused;
    // the list then shows what the image holds.
    using ListGetter = std::function<int(const CConfigImage&)>;
    using ListSetter = std::function<bool(CConfigImage&, int)>;
    void BindList(QComboBox* list, ListGetter get, ListSetter set);
    // A text field of at most maxLength characters. It stores when the focus
    // leaves it (a context menu taking the focus for a moment is no leaving;
    // a sheet being discarded, or none, stores nothing) and when the page
    // calls StoreText. set gets the text shown and returns true when it
    // stored a change; false when it refused the text (after telling the
    // user) or the image already holds it. A refused text stays in the field
    // for the user to mend.
    using TextGetter = std::function<QString(const CConfigImage&)>;
    using TextSetter = std::function<bool(CConfigImage&, const QString&)>;
    void BindText(QLineEdit* edit, int maxLength, TextGetter get, TextSetter set);
    void StoreText(QLineEdit* edit);

    // Columns of toggle cells over a field per row. rowId gives the id a row
    // stands for (0 or less: none, the row stores nothing). The grid flips a
    // cell on a click or the space bar; StoreToggle, called first from the
    // grid's CellChanged, stores the state the cell now shows, sets the cell
    // to what the image then holds, runs after (the page's resort) and
    // announces. A refused set (false) puts the stored state back in the
    // cell and announces nothing. StoreToggle returns false for any cell not
    // of a bound column, for the page's own handling.
    using RowIdOf = std::function<int(int row)>;
    using ToggleGetter = std::function<bool(const CConfigImage&, int id)>;
    using ToggleSetter = std::function<bool(CConfigImage&, int id, bool on)>;
    using AfterToggle = std::function<void(int row, int column)>;
    struct ToggleColumn {
        int column;
        ToggleGetter get;
        ToggleSetter set;
    };
    // A column toggling one of the image's flags kept per id.
    static ToggleColumn FlagColumn(int column, int (CConfigImage::*get)(int) const,
                                   void (CConfigImage::*set)(int, bool));
    void BindToggles(CDatatbl& grid, RowIdOf rowId, std::vector<ToggleColumn> columns, AfterToggle after = {});
    bool StoreToggle(CDatatbl& grid, int row, int column);
    // The value a fill puts in a bound toggle cell for the row of id.
    GridValue ToggleValue(const CDatatbl& grid, int column, int id) const;

    void RefreshBindings();

    // Stores a bound text field the focus leaves; a page that filters events
    // itself passes them on to this one.
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::vector<LayoutEntry> m_layout;

private:
    SheetKind m_sheet;
    int m_nPageIndex;
    bool m_bLayoutRecorded = false;
    bool m_bRefreshing = false;
    QLabel* m_pLabelPicture = nullptr;
    QLabel* m_pLabelText = nullptr;
    QLabel* m_pLabelDescription = nullptr;
    std::vector<std::function<void()>> m_refresh;

    struct BoundText {
        QLineEdit* edit;
        TextGetter get;
        TextSetter set;
    };
    std::vector<BoundText> m_texts;
    struct BoundToggles {
        CDatatbl* grid;
        RowIdOf rowId;
        std::vector<ToggleColumn> columns;
        AfterToggle after;
    };
    std::vector<BoundToggles> m_toggles;
    const BoundToggles* TogglesOf(const CDatatbl& grid) const;
    void RefreshText(const BoundText& text);
};

// Stands in a slot whose page the sheet's factory did not supply, so the tab
// indexes stay those of the sheet's table.
class CEmptyEditorPage : public CEditorPage {
public:
    using CEditorPage::CEditorPage;
    bool OnInitDialog() override {
        MarkCurrent();
        return true;
    }
};
