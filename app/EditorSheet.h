#pragma once
// What the shell asks of the two modeless editing sheets ("Setup" and
// "Configure"). Each sheet implements it; the application keeps the open one.
#include <functional>

class QWidget;

class CEditorSheet {
public:
    virtual ~CEditorSheet() = default;

    // A current page becomes stale.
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
};

// Creates a sheet showing the given page first, with the view as parent.
using EditorSheetFactory = std::function<CEditorSheet*(QWidget* parent, int firstPage)>;
