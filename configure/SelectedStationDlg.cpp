#include "configure/SelectedStationDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "configure/CfgKeyAsgnPg720.h"
#include "configure/LabelFilterDlg.h"
#include "controls/ControlId.h"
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

CSelectedStationDlg::CSelectedStationDlg(CCfgKeyAsgnPg720* page, QWidget* parent)
    : QWidget(parent), m_pPage(page) {
    auto* box = new QGroupBox("Selected Station", this);
    SetControlId(box, 1199);
    box->setGeometry(0, 0, 290, 92);
    auto heading = [this](const char* text, int x) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, 18, 80, 16);
    };
    heading("#", 10);
    heading("Type", 52);
    heading("Label", 84);
    heading("Description", 146);
    m_pNumber = SunkenText(this, 1357, QRect(8, 36, 38, 20));
    m_pPictureLabel = SunkenText(this, 1354, QRect(50, 36, 28, 20));
    m_pLabel = SunkenText(this, 1355, QRect(82, 36, 58, 20));
    m_pDescription = SunkenText(this, 1356, QRect(144, 36, 140, 20));
    m_pSelectNew = new QPushButton("Select New", this);
    SetControlId(m_pSelectNew, 1288);
    m_pSelectNew->setGeometry(8, 62, 90, 24);
    m_pSelectNew->setEnabled(false);
    connect(m_pSelectNew, &QPushButton::clicked, this, [this] {
        if (!m_pPage) return;
        m_pPage->FilterPanel().ResetFrameChoice();
        m_pPage->SelectNew();
    });
    resize(292, 94);
}

void CSelectedStationDlg::ShowStation(int port, int picture, const std::string& label,
                                      const std::string& description) {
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
