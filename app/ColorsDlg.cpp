/*
 * Lets the user edit two colours on working copies and hands them back only on OK. Run copies the
 * caller's pair into the dialog, each change button sends one member through Change, and the
 * samples are repainted from the members. The colour chooser is one replaceable function shared by
 * every instance, so a replacement stays in force until SetColorPicker is called again.
 */
#include "app/ColorsDlg.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/HelpContexts.h"
#include "platform/gui/ColorRef.h"

namespace {

// Qt reports a cancelled choice as an invalid QColor, which becomes an empty optional here.
// Converting it instead would pass off a cancel as a real colour.
std::optional<CColorsDlg::ColorRef> CommonColorDialog(CColorsDlg::ColorRef initial, QWidget* parent) {
    QColor chosen = QColorDialog::getColor(platform::FromColorRef(initial), parent);
    if (!chosen.isValid()) return std::nullopt;
    return platform::ToColorRef(chosen);
}

// The static is created at first use and returned by reference, so SetColorPicker can assign to it
// and later calls of Change see the new function.
CColorsDlg::ColorPicker& Picker() {
    static CColorsDlg::ColorPicker picker = CommonColorDialog;
    return picker;
}

QFrame* MakeSample(QWidget* parent, const char* name) {
    auto* sample = new QFrame(parent);
    sample->setObjectName(name);
    sample->setFrameShape(QFrame::Box);
    sample->setMinimumSize(100, 60);
    // The colour is set as the palette's Window role, which a plain child frame paints only when
    // it fills its own background.
    sample->setAutoFillBackground(true);
    return sample;
}

}  // namespace

CColorsDlg::CColorsDlg(QWidget* parent)
    : QDialog(parent),
      m_pOffSample(MakeSample(this, "OffLineSample")),
      m_pOnSample(MakeSample(this, "OnLineSample")),
      m_pOffButton(new QPushButton("Change Off-Line Color...", this)),
      m_pOnButton(new QPushButton("Change On-Line Color...", this)) {
    setWindowTitle("Change On-Line or Off-Line Colors");
    setProperty(help::kHelpIdProperty, help::kResourceBase + IDD);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(m_pOffSample, 0, 0);
    grid->addWidget(m_pOnSample, 0, 1);
    grid->addWidget(m_pOffButton, 1, 0);
    grid->addWidget(m_pOnButton, 1, 1);
    layout->addLayout(grid);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_pHelp = buttons->button(QDialogButtonBox::Help);
    m_pHelp->setShortcut(QKeySequence(Qt::Key_F1));
    layout->addWidget(buttons);
    connect(m_pOffButton, &QPushButton::clicked, this, &CColorsDlg::OnChangeOffLineColor);
    connect(m_pOnButton, &QPushButton::clicked, this, &CColorsDlg::OnChangeOnLineColor);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pHelp, &QPushButton::clicked, this, [] { AppWinHelp(help::kResourceBase + IDD); });
    // At this point both members still hold 0, so this first painting is black; showEvent paints
    // the real pair.
    PaintSamples();
}

// The references are written only after exec returns Accepted, so Cancel or Esc leaves the
// caller's pair as it was, even if colours were changed in the dialog.
bool CColorsDlg::Run(QWidget* parent, ColorRef& offLine, ColorRef& onLine) {
    CColorsDlg dialog(parent);
    dialog.m_crOffLine = offLine;
    dialog.m_crOnLine = onLine;
    if (dialog.exec() != QDialog::Accepted) return false;
    offLine = dialog.m_crOffLine;
    onLine = dialog.m_crOnLine;
    return true;
}

CColorsDlg::ColorPicker CColorsDlg::SetColorPicker(ColorPicker picker) {
    // Copied before the assignment below overwrites it; a caller can pass the result back in to
    // restore the earlier picker.
    ColorPicker previous = Picker();
    Picker() = picker ? std::move(picker) : ColorPicker(CommonColorDialog);
    return previous;
}

void CColorsDlg::showEvent(QShowEvent* event) {
    // The caller sets the colours after construction.
    PaintSamples();
    QDialog::showEvent(event);
}

void CColorsDlg::PaintSamples() {
    for (auto [sample, colour] : {std::pair{m_pOffSample, m_crOffLine}, std::pair{m_pOnSample, m_crOnLine}}) {
        // Starts from the sample's own palette so that the other roles keep their colours.
        QPalette palette = sample->palette();
        palette.setColor(QPalette::Window, platform::FromColorRef(colour));
        sample->setPalette(palette);
        sample->update();
    }
}

// The reference is to one of the two members, so the assignment changes the working pair directly.
// The current colour goes in as the initial choice; an empty result changes nothing and repaints
// nothing.
void CColorsDlg::Change(ColorRef& colour) {
    if (std::optional<ColorRef> chosen = Picker()(colour, this)) {
        colour = *chosen;
        PaintSamples();
    }
}

void CColorsDlg::OnChangeOffLineColor() { Change(m_crOffLine); }

void CColorsDlg::OnChangeOnLineColor() { Change(m_crOnLine); }
