#pragma once
// What the shell, the frame link and the pages ask of the two modeless
// editing sheets ("Setup" and "Configure"). Each sheet implements it; the
// application keeps the open one (CORVEDITApp::SetupSheet(), ConfigSheet()),
// and pages reach their sheet only through those pointers.
#include <QRect>

#include <functional>

class QWidget;

// Where a page of a sheet stands against the working image. A stale page is
// initialised again when it is next active.
enum class PageState { NeverShown, Stale, Current };

class CEditorSheet {
public:
    virtual ~CEditorSheet() = default;

    // A current page becomes stale; a page never shown or already stale stays.
    virtual void MarkPageStale(int page) = 0;
    virtual void MarkPageCurrent(int page) = 0;
    virtual int GetActiveIndex() const = 0;
    // Makes the page active, which reloads it when stale.
    virtual void SetActivePage(int page) = 0;
    // Clears the modified flag and disables Apply on both sheets.
    virtual void ClearModified() = 0;
    // After the whole image was replaced: every page stale, the active page
    // reloaded, the modified state cleared.
    virtual void RefreshAfterLoad() = 0;
    virtual void LayoutSheetButtons() = 0;
    virtual QWidget* Window() = 0;
    // The main window is closing and its question was answered: the sheet
    // stores what it keeps and goes without asking about its changes.
    virtual void CloseWithMainWindow() {}

    // ---- the modified/stale protocol (the real sheets override all of these;
    // the defaults only spare the shell's test doubles) ------------------------
    // A page wrote a change into the working image: modified flag set, Apply
    // enabled on both sheets, the dependent pages of both sheets marked stale.
    virtual void NotifyModified() {}
    virtual void EnableApply(bool /*enable*/) {}
    // Every current page becomes stale.
    virtual void MarkAllPagesStale() {}
    // True when the active page's state is stale. Pages ask it in their
    // OnInitDialog (a reload) and OnSetActive.
    virtual bool IsActivePageStale() const { return false; }
    virtual void RefreshActivePageIfStale() {}
    // Runs the active page's OnSetActive; a page still stale after it is
    // reloaded all the same.
    virtual void ActivePageSetActive() {}
    // True while Cancel, Esc or the close box asks whether to discard (until
    // a No keeps the sheet open) and once the sheet is going: an edit that
    // stores its text when it loses the focus stores nothing then.
    virtual bool IsDiscarding() const { return false; }

    // The page display area as recorded when the buttons were laid out, and
    // the current one; a page's OnRelayout moves its controls from the first
    // to the second (ApplyControlLayout).
    virtual QRect PageLayoutRect() const { return {}; }
    virtual QRect PageRect() const { return {}; }
};

// Creates a sheet showing the given page first, with the view as parent.
using EditorSheetFactory = std::function<CEditorSheet*(QWidget* parent, int firstPage)>;

// The factories the editor libraries installed. CORVEDITApp::SetSheetFactories
// takes both at once, so each install function records its own here and
// passes the pair: installing one sheet keeps the other.
struct InstalledEditorSheets {
    EditorSheetFactory setup;
    EditorSheetFactory configure;
};
inline InstalledEditorSheets& InstalledSheetFactories() {
    static InstalledEditorSheets factories;
    return factories;
}
