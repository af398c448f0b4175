/*
 * Binds a grid widget to its wrapper and carries out the row, column and event calls that are not
 * inline in the header. Create makes the widget and goes through Attach, so either way of binding
 * installs the picture provider before the grid is kept. The column getters read the model's spec
 * through Spec and the setters change it through EditSpec; both accept the null grid that an
 * unbound wrapper hands to its sub-objects.
 */
#include "controls/Datatbl.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "controls/ControlId.h"
#include "platform/gui/GridPictures.h"
#include "platform/gui/GridText.h"
#include "res/gui/TypePictures.h"

namespace {

// The static's initialiser runs once in the process, so the provider is set at the first bind and
// later binds leave it alone.
void UseTypePictures() {
    static const bool installed = [] {
        platform::SetGridPictureProvider([](int index) { return res::TypePicture(index); });
        return true;
    }();
    (void)installed;
}

// Null without a grid or for a column the model does not have; the getters turn that into 0.
const platform::GridColumnSpec* Spec(platform::GridControl* g, int c) {
    return g && g->Model().ValidColumn(c) ? &g->Model().Column(c) : nullptr;
}

template <class F> void EditSpec(platform::GridControl* g, int c, F&& f) {
    if (g) g->Model().EditColumn(c, std::forward<F>(f));
}

}  // namespace

bool CDatatbl::Create(QWidget* parent, int controlId, const QRect& rect) {
    auto* grid = new platform::GridControl(parent);
    SetControlId(grid, controlId);
    // A default QRect is not valid, so leaving rect out keeps the geometry the new widget has.
    if (rect.isValid()) grid->setGeometry(rect);
    Attach(grid);
    return true;
}

void CDatatbl::Attach(platform::GridControl* grid) {
    UseTypePictures();
    m_grid = grid;
}

QWidget* CDatatbl::Widget() const { return m_grid.data(); }

platform::GridEvents& CDatatbl::Events() {
    if (m_grid) return m_grid->Events();
    static platform::GridEvents unbound;
    // Handlers assigned while unbound land in this shared dummy. It is emptied at each such call,
    // so they do not pass to a grid attached later.
    unbound = platform::GridEvents{};
    return unbound;
}

float CDatatblRow::GetHeight() const {
    if (!m_g) return 0.0f;
    return float(m_row == platform::kGridHeadingRow ? m_g->HeadingHeight() : m_g->RowHeight());
}

std::int32_t CDatatblColumn::GetBackColor() const {
    const auto* s = Spec(m_g, m_col);
    return s ? std::int32_t(s->color) : 0;
}

void CDatatblColumn::SetStyleFlags(int flags) {
    EditSpec(m_g, m_col, [&](platform::GridColumnSpec& s) { s.styleFlags = flags; });
}

int CDatatblColumn::GetCellFormat() const {
    const auto* s = Spec(m_g, m_col);
    return s ? s->cellFormat : 0;
}

void CDatatblColumn::SetCellFormat(int format) {
    EditSpec(m_g, m_col, [&](platform::GridColumnSpec& s) { s.cellFormat = format; });
}

int CDatatblColumn::GetDisplayMode() const {
    const auto* s = Spec(m_g, m_col);
    return s ? s->displayMode : 0;
}

void CDatatblColumn::SetDisplayMode(int mode) {
    EditSpec(m_g, m_col, [&](platform::GridColumnSpec& s) { s.displayMode = mode; });
}

void CDatatblColumn::SetDisplayOption(int option) {
    EditSpec(m_g, m_col, [&](platform::GridColumnSpec& s) { s.displayOption = option; });
}

void PostCharToEditor(QWidget* editor, unsigned char ch) {
    if (!editor) return;
    const char byte = char(ch);
    const QString text = platform::GridTextToDisplay(std::string_view(&byte, 1));
    // The key code is 0, so the character travels only in the event's text. The event queue takes
    // ownership of the event, and delivery waits for the event loop: the editor has not changed
    // yet on return.
    QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, text));
}
