/*
 * Builds, stacks and scrolls the rows of key cells for one station, each row a strip beside its
 * own header. BuildMainStrip has to succeed first, because it picks the panel layout and resets
 * the placement counters; BuildStrips then appends rows below it, and UpdateScrollBars fits the
 * two bars to the result. The strips form a linked list with the newest at the head, so code that
 * needs the main strip goes through Strips(), which reverses it. Vertical scrolling moves the
 * child widgets, while horizontal scrolling shifts the grids inside the strips and leaves the
 * headers in place.
 */
#include "configure/KeyStripListDlg.h"

#include <QDialog>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>

#include "configure/KeyStripDlg.h"
#include "model/ConfigImage.h"
#include "model/PanelLayout.h"

namespace {
constexpr int kStripGap = 20;
constexpr int kNoStripHeaderWidth = 61;
}  // namespace

CKeyStripListDlg::MenuRunner& CKeyStripListDlg::TrackMenu() {
    static MenuRunner runner = [](QMenu& menu) { return menu.exec(QCursor::pos()); };
    return runner;
}

CKeyStripListDlg::ModalRunner& CKeyStripListDlg::RunModal() {
    static ModalRunner runner = [](QDialog& dlg) { return dlg.exec(); };
    return runner;
}

CKeyStripListDlg::CKeyStripListDlg(CKeyStripHost* host, QScrollBar* vertical, QScrollBar* horizontal,
                                   QWidget* parent)
    : QWidget(parent), m_pHost(host), m_pVertical(vertical), m_pHorizontal(horizontal) {}

CKeyStripListDlg::~CKeyStripListDlg() { DestroyStrips(); }

void CKeyStripListDlg::DestroyStrips() {
    // A strip's own menu command (Select New) rebuilds the strips while that
    // strip is still handling its grid's event: strips go once control is
    // back in the event loop, hidden and detached from the list meanwhile.
    while (m_pStrips) {
        CKeyStripDlg* next = m_pStrips->m_pNext;
        m_pStrips->m_pNext = nullptr;
        m_pStrips->Header().hide();
        m_pStrips->hide();
        m_pStrips->Detach();
        m_pStrips->deleteLater();
        m_pStrips = next;
    }
}

std::vector<CKeyStripDlg*> CKeyStripListDlg::Strips() const {
    std::vector<CKeyStripDlg*> out;
    for (CKeyStripDlg* s = m_pStrips; s; s = s->m_pNext) out.push_back(s);
    std::reverse(out.begin(), out.end());
    return out;
}

bool CKeyStripListDlg::BuildMainStrip(int portFunction) {
    DestroyStrips();
    // With no layout the function stops after this with the list already empty, and the null
    // m_pLayout makes a later BuildStrips do nothing.
    m_pLayout = FindStationPanelLayout(portFunction);
    if (!m_pLayout) return false;
    m_nextX = m_nextY = 0;
    m_nWidest = 0;
    m_nVertical = m_nHorizontal = 0;
    m_nKeyOffset = 0;
    int remaining = 1;
    CreateKeyStrip(kStripMain, remaining);
    // Creating the main strip advanced the offset by its columns. Resetting it makes the strips
    // that follow count from 0 again, and the offset then runs on through them, whatever their
    // kind, until the next BuildMainStrip.
    m_nKeyOffset = 0;
    return true;
}

void CKeyStripListDlg::CreateKeyStrip(int kind, int& remaining) {
    const int station = m_pHost ? m_pHost->ShownStation() : 0;
    auto* strip = new CKeyStripDlg(*m_pLayout, kind, m_nKeyOffset, this, station);
    strip->Create(this);  // the strip and its header both become children of the list
    CPanelHeaderDlg& header = strip->Header();
    header.move(m_nextX, m_nextY);
    header.show();
    const int columns = strip->BuildGrid(remaining);
    m_nKeyOffset += columns;
    const int x = header.x() + header.width();
    // Header and strip share a bottom edge: with a header at y 120 that is 100 high, a strip 80
    // high goes to y 140.
    strip->move(x, header.y() + header.height() - strip->height());
    strip->show();
    strip->FillCells();
    m_nWidest = std::max(m_nWidest, strip->Grid().Widget()->width() + 2);
    strip->m_pNext = m_pStrips;
    m_pStrips = strip;
    m_nextY += header.height() + kStripGap;
}

void CKeyStripListDlg::BuildStrips(int panelCount, int kind) {
    if (!m_pLayout || !m_pStrips) return;
    const int perStrip = kind == kStripExpansion ? m_pLayout->expansionPanelsPerStrip
                                                 : m_pLayout->assignmentPanelsPerStrip;
    // A layout with 0 panels per strip for this kind gets no strips. Otherwise the value isn't
    // used here, since what each strip takes comes back through remaining.
    if (perStrip == 0 || panelCount <= 0) return;
    int remaining = panelCount;
    while (remaining > 0) {
        const int before = remaining;
        CreateKeyStrip(kind, remaining);
        if (remaining >= before) break;  // a strip that takes nothing would never end
    }
}

int CKeyStripListDlg::GetHeaderWidth() const {
    const auto strips = Strips();
    if (strips.empty()) return kNoStripHeaderWidth;
    return strips.front()->Header().width();
}

void CKeyStripListDlg::UpdateScrollBars() {
    if (!m_pStrips) {
        // Nothing to scroll: the bars of strips that went go with them.
        if (m_pVertical) m_pVertical->hide();
        if (m_pHorizontal) m_pHorizontal->hide();
        return;
    }
    // Everything goes back to the unscrolled position before the bars are set: the grids to 0, and
    // the children down by the amount they had been moved up. Clearing the offsets without moving
    // the widgets would leave them shifted.
    const int dy = m_nVertical;
    for (CKeyStripDlg* s = m_pStrips; s; s = s->m_pNext) s->ScrollTo(0);
    if (dy) MoveContentBy(dy);
    m_nVertical = m_nHorizontal = 0;
    const int T = m_nextY;
    const int H = m_rect.height();
    const int W = m_rect.width();
    const int h = GetHeaderWidth();
    if (m_pVertical) {
        // m_nextY ends with one gap below the last strip, which isn't content. Two headers 100
        // high give 240, so 220 to show; in a list 150 high the bar runs from 0 to 70.
        if (H < T - kStripGap) {
            m_pVertical->setRange(0, std::max(0, T - kStripGap - H));
            m_pVertical->setPageStep(H);
            m_pVertical->setValue(0);
            m_pVertical->show();
        } else {
            m_pVertical->hide();
        }
    }
    if (m_pHorizontal) {
        // Only the part to the right of the headers scrolls sideways, so the widest grid is
        // compared with W - h.
        if (W - h < m_nWidest) {
            m_pHorizontal->setRange(0, std::max(0, m_nWidest - (W - h)));
            m_pHorizontal->setPageStep(std::max(0, W - h));
            m_pHorizontal->setValue(0);
            m_pHorizontal->show();
        } else {
            m_pHorizontal->hide();
        }
    }
}

void CKeyStripListDlg::Resize(const QRect& rect) {
    setGeometry(rect);
    m_rect = rect;
    UpdateScrollBars();
}

void CKeyStripListDlg::MoveContentBy(int dy) {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->move(child->x(), child->y() + dy);
}

void CKeyStripListDlg::ScrollVertically(int code, int thumb) {
    if (!m_pStrips) return;
    const int H = m_rect.height();
    const int step = std::max(1, Strips().front()->Header().GetRowHeight());
    int pos = m_nVertical;
    switch (code) {
        case kLineUp: pos -= step; break;
        case kLineDown: pos += step; break;
        case kPageUp: pos -= H; break;
        case kPageDown: pos += H; break;
        case kThumbTrack: pos = thumb; break;
        default: return;
    }
    // When the strips fit in the list the upper limit is 0, so no scroll code can move them out of
    // place.
    pos = std::clamp(pos, 0, std::max(0, m_nextY - kStripGap - H));
    if (pos == m_nVertical) return;
    if (m_pVertical) m_pVertical->setValue(pos);
    MoveContentBy(m_nVertical - pos);
    m_nVertical = pos;
}

void CKeyStripListDlg::ScrollHorizontally(int code, int thumb) {
    if (!m_pStrips) return;
    CKeyStripDlg* first = Strips().front();
    const int V = width() - first->Header().width();
    const int step = std::max(1, int(first->Grid().GetColumns().GetColumn(0).GetWidth()));
    int pos = m_nHorizontal;
    switch (code) {
        case kLineUp: pos -= step; break;
        case kLineDown: pos += step; break;
        case kPageUp: pos -= V; break;
        case kPageDown: pos += V; break;
        case kThumbTrack: pos = thumb; break;
        default: return;
    }
    pos = std::clamp(pos, 0, std::max(0, m_nWidest - V));
    if (pos == m_nHorizontal) return;
    if (m_pHorizontal) m_pHorizontal->setValue(pos);
    m_nHorizontal = pos;
    for (CKeyStripDlg* s = m_pStrips; s; s = s->m_pNext) s->ScrollTo(-pos);
}

void CKeyStripListDlg::EnableStrips(bool on) {
    for (CKeyStripDlg* s = m_pStrips; s; s = s->m_pNext) s->Enable(on);
}

void CKeyStripListDlg::ClearKeys(int kind) {
    for (CKeyStripDlg* s = m_pStrips; s; s = s->m_pNext) s->ClearKeys(kind);
}

void CKeyStripListDlg::PasteKeys(int sourceStation) {
    if (!g_pConfig) return;
    const StationPanelLayout* source = FindStationPanelLayout(g_pConfig->GetPortFunction(sourceStation));
    if (!source) return;
    // The source layout goes along with the port, because the station copied from can have a
    // different panel from the one shown.
    for (CKeyStripDlg* s = m_pStrips; s; s = s->m_pNext) s->PasteFrom(sourceStation, *source);
}

void CKeyStripListDlg::SetColumnWidth(int width) {
    for (CKeyStripDlg* s = m_pStrips; s; s = s->m_pNext) s->SetColumnWidth(width);
    // The maximum starts over from 0 so that narrower columns can shrink it. UpdateScrollBars then
    // also takes the list back to its top left.
    m_nWidest = 0;
    for (CKeyStripDlg* s = m_pStrips; s; s = s->m_pNext)
        m_nWidest = std::max(m_nWidest, s->Grid().Widget()->width() + 2);
    UpdateScrollBars();
}
