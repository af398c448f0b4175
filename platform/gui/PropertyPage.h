#pragma once
// One page of a CPropertySheet. The sheet shows one page at a time below its
// tabs and calls these hooks:
//   OnInitDialog  - at the page's first activation (the page is then shown for
//                   the first time); pages call it again themselves to reload.
//   OnSetActive   - every time the page becomes the active one, after
//                   OnInitDialog on the first activation. false is ignored.
//   OnKillActive  - before another page becomes active; false keeps this one.
//   OnRelayout    - queued by the sheet after a resize or a page change, once
//                   the page has been placed in the sheet's page area.
//   OnDestroy     - when the sheet window goes away (store column widths).
//   PreTranslateMessage - key presses (QEvent::KeyPress, text() for typed
//                   characters) aimed at the focus widget inside this page
//                   while it is active, before the widget and the sheet see
//                   them. true consumes the event.
// A page is a plain QWidget with child controls placed where its layout
// table says; size it in its constructor (resize) so the sheet can make
// room for it.
#include <QWidget>

class QEvent;
class QObject;
class CPropertySheet;

class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    // dialogId: the page's dialog id (help mapping, tests).
    explicit CPropertyPage(int dialogId = 0, QWidget* parent = nullptr);
    ~CPropertyPage() override;

    int DialogId() const { return m_nDialogId; }
    void SetDialogId(int id) { m_nDialogId = id; }

    // The sheet that holds the page, or null before it is added.
    CPropertySheet* Sheet() const { return m_pSheet; }

    virtual bool OnInitDialog();
    virtual bool OnSetActive();
    virtual bool OnKillActive();
    virtual void OnRelayout();
    virtual void OnDestroy();
    virtual bool PreTranslateMessage(QObject* target, QEvent* event);
    // The sheet is being discarded: text typed but not yet stored is dropped
    // (the page's grids close their editors; pages with edits of their own
    // show the stored values again).
    virtual void DiscardPendingEdits();
    // While held, text typed but not yet stored stays where it is, neither
    // stored nor dropped, when its control loses the focus (the sheet asks
    // whether to discard the changes).
    void HoldPendingEdits(bool hold);

    // Queues OnRelayout (the page's own message loop turn).
    void PostRelayout();
    // The size the sheet reserves for the page.
    QSize PageSize() const;
    // The size the page's controls were placed for, taken when the sheet adds
    // it; a page fitted to its sheet's page area takes that area's size.
    QSize TemplateSize() const { return m_templateSize; }
    void SetTemplateSize(const QSize& size) { m_templateSize = size; }

private:
    friend class CPropertySheet;
    int m_nDialogId = 0;
    CPropertySheet* m_pSheet = nullptr;
    QSize m_templateSize;
    bool m_bInitialized = false;
    bool m_bDestroyed = false;
};
