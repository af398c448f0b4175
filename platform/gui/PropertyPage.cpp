/*
 * Supplies the default page hooks, which let activation and page changes go ahead, and passes
 * pending-edit requests on to the grids at any depth inside the page.
 */
#include "platform/gui/PropertyPage.h"

#include <QMetaObject>

#include "platform/gui/GridControl.h"
#include "platform/gui/PropertySheet.h"

CPropertyPage::CPropertyPage(int dialogId, QWidget* parent) : QWidget(parent), m_nDialogId(dialogId) {}

CPropertyPage::~CPropertyPage() = default;


bool CPropertyPage::OnInitDialog() { return true; }

bool CPropertyPage::OnSetActive() { return true; }

bool CPropertyPage::OnKillActive() { return true; }

void CPropertyPage::OnRelayout() {}

void CPropertyPage::OnDestroy() {}

bool CPropertyPage::PreTranslateMessage(QObject*, QEvent*) { return false; }

void CPropertyPage::DiscardPendingEdits() {
    for (platform::GridControl* grid : findChildren<platform::GridControl*>()) grid->DropPendingEdit();
}

void CPropertyPage::HoldPendingEdits(bool hold) {
    for (platform::GridControl* grid : findChildren<platform::GridControl*>()) grid->HoldPendingEdit(hold);
}

void CPropertyPage::PostRelayout() {
    // With the page as context, a queued call is dropped if the page is destroyed first.
    QMetaObject::invokeMethod(this, [this] { OnRelayout(); }, Qt::QueuedConnection);
}

QSize CPropertyPage::PageSize() const {
    // An explicit resize() wins over the hint; a page with no size, layout or minimum ends up
    // empty and gets 480 by 320.
    QSize size = testAttribute(Qt::WA_Resized) ? this->size() : sizeHint();
    size = size.expandedTo(minimumSize());
    if (!size.isValid() || size.isEmpty()) size = QSize(480, 320);
    return size;
}
