#pragma once
// Sees a sheet's re-layout through: a resize makes the sheet place its page
// from the event loop, and that queues the page's own re-layout, which moves
// the page's controls. Both arrive as queued calls (QEvent::MetaCall); the
// page's counts once the sheet's has run, so an older call does not.
#include <QEvent>
#include <QObject>
#include <QPointer>

namespace testsupport {

class RelayoutWatch : public QObject {
public:
    RelayoutWatch(QObject* sheet, QObject* page) : m_sheet(sheet), m_page(page) {
        sheet->installEventFilter(this);
        page->installEventFilter(this);
    }
    ~RelayoutWatch() override {
        if (m_sheet) m_sheet->removeEventFilter(this);
        if (m_page) m_page->removeEventFilter(this);
    }
    RelayoutWatch(const RelayoutWatch&) = delete;
    RelayoutWatch& operator=(const RelayoutWatch&) = delete;

    // The page has run a queued call after the sheet ran one.
    bool Done() const { return m_bPageRan; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MetaCall) {
            if (watched == m_sheet) m_bSheetRan = true;
            else if (watched == m_page && m_bSheetRan) m_bPageRan = true;
        }
        return false;
    }

private:
    QPointer<QObject> m_sheet, m_page;
    bool m_bSheetRan = false;
    bool m_bPageRan = false;
};

}  // namespace testsupport
