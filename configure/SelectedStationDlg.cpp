/*
 * Lays out the selected-station panel and shows one station's number, picture, label and
 * description in it. The constructor creates all widgets; afterwards ShowStation replaces the
 * field contents, and the text getters read them back from the labels. The button passes its click
 * on to the page, which this panel points to but does not own.
 */
#include "configure/SelectedStationDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "configure/CfgKeyAsgnPg720.h"
#include "configure/LabelFilterDlg.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "res/gui/TypePictures.h"
#include "platform/gui/GridText.h"

namespace {
QLabel* SunkenText(QWidget* parent, int id, const QRect& rect) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetControlId(label, id);
    label->setGeometry(rect);
    return label;
}
}  // namespace

// The page may be null, in which case a click on Select New does nothing. If given, it must
// outlive any click.
CSelectedStationDlg::CSelectedStationDlg(CCfgKeyAsgnPg720* page, QWidget* parent)
    : QWidget(parent), m_pPage(page) {
    const DialogUnits du(this);
    auto* box = new QGroupBox("Selected Station", this);
    SetControlId(box, 1199);
    box->setGeometry(du.Rect(0, 0, 193, 56));  // within its place on the page, whatever the rounding
    // Each heading stands over its field.
    auto heading = [this, &du](const char* text, int x, int width) {
        auto* l = new QLabel(text, this);
        l->setGeometry(du.Rect(x, 10, width, 11));
    };
    heading("#", 5, 25);
    heading("Type", 33, 19);
    heading("Label", 55, 39);
    heading("Description", 96, 93);
    m_pNumber = SunkenText(this, 1357, du.Rect(5, 22, 25, 12));
    m_pPictureLabel = SunkenText(this, 1354, du.Rect(33, 22, 19, 12));
    m_pLabel = SunkenText(this, 1355, du.Rect(55, 22, 39, 12));
    m_pDescription = SunkenText(this, 1356, du.Rect(96, 22, 93, 12));
    m_pSelectNew = new QPushButton("Select New", this);
    SetControlId(m_pSelectNew, 1288);
    m_pSelectNew->setGeometry(du.Rect(5, 38, 60, 15));
    // Nothing in this class enables the button; that is left to whoever holds SelectNewButton().
    m_pSelectNew->setEnabled(false);
    connect(m_pSelectNew, &QPushButton::clicked, this, [this] {
        if (!m_pPage) return;
        // The frame choice is reset first, so SelectNew() already runs with the reset filter
        // panel.
        m_pPage->FilterPanel().ResetFrameChoice();
        m_pPage->SelectNew();
    });
    resize(du.Size(194, 57));
}

void CSelectedStationDlg::ShowStation(int port, int picture, const std::string& label,
                                      const std::string& description) {
    // An index below 0, at or past kTypePictureCount, or equal to the empty slot becomes -1.
    // TypePicture is therefore asked only for indexes within the table, and PictureIndex() returns
    // -1 when no picture is shown.
    m_nPicture = picture >= 0 && picture < res::kTypePictureCount && picture != res::kEmptyTypePicture ? picture : -1;
    if (m_nPicture >= 0) m_pPictureLabel->setPixmap(res::TypePicture(m_nPicture));
    else m_pPictureLabel->clear();
    m_pNumber->setText(QString::number(port));
    m_pLabel->setText(platform::GridTextToDisplay(label));
    m_pDescription->setText(platform::GridTextToDisplay(description));
}

QString CSelectedStationDlg::NumberText() const { return m_pNumber->text(); }
QString CSelectedStationDlg::LabelText() const { return m_pLabel->text(); }
QString CSelectedStationDlg::DescriptionText() const { return m_pDescription->text(); }
