#pragma once
// What every page of the "Setup" and "Configure" sheets does the same way:
// finding its sheet, marking itself current, reloading when another page made
// it stale, announcing a change, following the page area, and controls bound
// to a field of the working image.
#include <QString>

#include <functional>
#include <vector>

#include "controls/ControlLayout.h"
#include "platform/gui/PropertyPage.h"

class CConfigImage;
class CEditorSheet;
class QCheckBox;
class QComboBox;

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
    void ShowsLabel(QWidget* picture, QWidget* label, QWidget* description);
    void UseKatakanaFont();

    // ---- controls bound to the working image --------------------------------------------
    // Each is filled from its getter by RefreshBindings (which stores nothing)
    // and, when the user changes it, stores the state shown through its setter
    // and announces the change.
    using CheckGetter = std::function<bool(const CConfigImage&)>;
    using CheckSetter = std::function<void(CConfigImage&, bool)>;
    void BindCheck(QCheckBox* box, CheckGetter get, CheckSetter set);
    // A list whose entries carry their value as item data; a value the list
    // does not hold shows as no choice. set returns false when it refused.
    using ListGetter = std::function<int(const CConfigImage&)>;
    using ListSetter = std::function<bool(CConfigImage&, int)>;
    void BindList(QComboBox* list, ListGetter get, ListSetter set);
    void RefreshBindings();

    std::vector<LayoutEntry> m_layout;

private:
    SheetKind m_sheet;
    int m_nPageIndex;
    bool m_bLayoutRecorded = false;
    bool m_bRefreshing = false;
    QWidget* m_pLabelPicture = nullptr;
    QWidget* m_pLabelText = nullptr;
    QWidget* m_pLabelDescription = nullptr;
    std::vector<std::function<void()>> m_refresh;
};
