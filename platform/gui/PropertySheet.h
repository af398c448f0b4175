#pragma once
// A modeless, resizable property sheet: tabs over one page area, pages that
// are initialised at their first activation, and its own OK, Cancel and Apply
// buttons in a band below the tabs. It also carries the window handling the
// program's sheets share: recorded layout rectangles, re-layout after a
// resize or a page change, the minimum size, maximise and restore by the
// window manager, placement, following the owner's moves, Esc and the close
// box.
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class CPropertyPage;
class QEvent;
class QObject;
class QPushButton;
class QScrollArea;
class QTabBar;

class CPropertySheet : public QWidget {
    Q_OBJECT
public:
    // Control ids of the buttons the sheet creates (SetControlId on them).
    static constexpr int kIdOk = 1158;
    static constexpr int kIdCancel = 1159;
    static constexpr int kIdApply = 1375;

    // A top-level window owned by parent, not yet shown. Pages are added with
    // AddPage; Create then activates the first page (page 0 when firstPage
    // does not exist). Watches the owner's window: when it comes back from
    // being minimised, the sheet restores itself (RestoreWithOwner).
    CPropertySheet(const QString& caption, QWidget* parent, int firstPage);
    ~CPropertySheet() override;

    // Takes ownership. The caption is the tab's text.
    void AddPage(CPropertyPage* page, const QString& caption);
    // Sizes the window for the largest page and activates the first page
    // (its OnInitDialog and OnSetActive run now).
    void Create();

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_nActive; }
    int GetPageIndex(const CPropertyPage* page) const;
    // Leaves the current page (its OnKillActive may refuse), shows the new one
    // (OnInitDialog the first time), then its OnSetActive. false when refused
    // or out of range.
    bool SetActivePage(int index);
    QTabBar* TabBar() const { return m_pTabs; }

    // ---- buttons and layout --------------------------------------------------------
    // Shows the window, creates OK, Cancel and Apply (Apply disabled) in a
    // band added below the tabs, cascades by (dx, dy), records the
    // rectangles, restores the given placement when it is valid, and
    // maximises it when the placement's show code is 3 (once the window
    // manager has framed it, so that a restore comes back to that placement).
    struct Placement {
        int left = -1, top = -1, width = -1, height = -1;
        int showCode = 1;  // 3: shown maximised
        bool Valid() const { return left != -1 && top != -1 && width != -1 && height != -1; }
    };
    void CreateSheetButtons(int cascadeDx, int cascadeDy, const Placement& placement);
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QPushButton* ApplyButton() const { return m_pApply; }
    void EnableApplyButton(bool enable);
    bool IsApplyEnabled() const;

    // Page display area at layout time and now (sheet client coordinates).
    QRect PageLayoutRectangle() const { return m_rectPageLayout; }
    QRect PageRectangle() const { return m_rectPage; }
    bool LayoutRecorded() const { return m_bLayoutRecorded; }
    // The window as it was after the buttons were added: the minimum size.
    QSize MinimumSheetSize() const { return m_rectWindowRecorded.size(); }

    // ---- window state ------------------------------------------------------------------
    // The normal rectangle (also while maximised or minimised) and the show
    // code: 1 normal, 2 minimised, 3 maximised.
    Placement CurrentPlacement() const;
    // Maximised, or minimised from maximised.
    bool IsSheetMaximized() const { return windowState() & Qt::WindowMaximized; }
    // The window manager maximises and restores the sheet as any window, and
    // restores it to its normal rectangle; the sheet maximises itself when
    // it opens with a maximised placement.
    void MaximizeSheet();
    // The owner came back from minimised: a minimised sheet comes back as it
    // was, a shown one stays as it is.
    void RestoreWithOwner();
    // Moves the window without resizing it (the owner moved), no further
    // than its title bar stays on the screen's free area; a maximised or
    // minimised sheet stays where the window manager has it.
    void MoveBy(int dx, int dy);
    // Moves and sizes the window by its outer (frame) rectangle, and reads it.
    void SetFrameRect(const QRect& frame);
    QRect FrameRect() const;
    // The window manager's frame around the sheet: its own once it is
    // framed, until then the one the last framed sheet had.
    QMargins FrameMargins() const;
    // The rectangle enlarged to the minimum size as for a drag of the given
    // edge: the dragged side gives way, the opposite one stays.
    enum class Edge { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
    QRect ApplyMinimumSize(QRect rect, Edge edge) const;
    // The window is destroyed: OnDestroy of the sheet, then of each page that
    // was initialised; then hidden and deleted later. Runs once.
    void DestroySheet();
    bool IsDestroyed() const { return m_bDestroyed; }

protected:
    // Hooks for the derived sheets.
    virtual void OnOk() {}
    virtual void OnCancel() {}  // Cancel, Esc and the close box
    virtual void OnApply() {}
    // After the page's OnSetActive, each time a page is made active.
    virtual void OnPageActivated(int /*index*/) {}
    // The sheet became the active window (mouse or focus).
    virtual void OnActivateSheet() {}
    // Screen rectangle a sheet without a placement starts in. The base: the
    // owner's area, or the screen's available area without an owner.
    virtual QRect OwnerArea() const;
    // Before the window goes away; store the placement here.
    virtual void OnDestroySheet() {}
    // Key presses aimed inside the sheet, after the active page declined them.
    // The base runs OnCancel on Esc, presses the focused push button on
    // Enter, and turns the page on Ctrl+PgDn and Ctrl+Tab (forward),
    // Ctrl+PgUp and Ctrl+Shift+Tab (back), round from the last page to the
    // first, as a click on the tab would; in a grid Ctrl+Tab and
    // Ctrl+Shift+Tab leave the grid instead.
    virtual bool PreTranslateMessage(QObject* target, QEvent* event);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnSize();
    void OnRelayout();
    void PostRelayout();
    void PlacePage(CPropertyPage* page);
    void OnTabChanged(int index);
    QRect TabDisplayArea(const QRect& tabRect) const;
    QSize LargestPageSize() const;
    bool IsInsideSheet(const QObject* target) const;
    void FitOnScreen(QRect frame);
    void CheckFrame();
    bool IsNormalState() const;
    void NoteNormalRect();
    void NoteGeometryAsked(const QRect& geometry);
    void NoteGeometryReported();

    std::vector<CPropertyPage*> m_pages;
    QTabBar* m_pTabs = nullptr;
    QScrollArea* m_pScroll = nullptr;  // scrolls the content on a small screen
    QWidget* m_pContent = nullptr;  // the tab control and the pages
    QSize m_sizeContentRecorded;
    QWidget* m_pTabFrame = nullptr;  // the tab control: tabs over the page frame
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pApply = nullptr;
    int m_nActive = -1;
    int m_nFirstPage = 0;
    bool m_bChangingTab = false;

    QRect m_rectTabRecorded, m_rectClientRecorded, m_rectWindowRecorded;
    QRect m_rectOkRecorded, m_rectCancelRecorded, m_rectApplyRecorded;
    QRect m_rectPageLayout, m_rectPage;
    bool m_bLayoutRecorded = false;
    QRect m_rectNormal;
    bool m_bMaximizeWhenFramed = false;
    bool m_bNormalRectPosted = false;
    // Geometries the sheet asked for that the window system has not reported
    // yet, oldest first; while there are any, a reported geometry is stale.
    std::vector<QRect> m_geometriesAsked;
    bool m_bAskReported = false;  // one of them was reported
    bool m_bPlaced = false;       // framed, and its placement applied
    bool m_bGeometryStale = false;
    QRect m_rectReported;
    // A stored placement applied before the window manager framed the sheet.
    QRect m_rectPendingFrame;
    QMargins m_marginsUsed;
    bool m_bDestroyed = false;
    bool m_bRelayoutPosted = false;
    bool m_bProgrammaticGeometry = false;
    const QEvent* m_pLastKeyEvent = nullptr;
    int m_nLastKey = 0;
    QPointer<QWidget> m_pLastKeyTarget;
};
