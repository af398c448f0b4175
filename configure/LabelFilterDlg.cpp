/*
 * Lets the user pick a class of labels and a frame, and has the owning page list its labels again
 * through FillLabelList after each choice made by hand. GetSelectedFrame turns the position in the
 * combo box into a frame number by way of m_frameNumbers. Changes made by code stay silent: the
 * radios are connected to clicked, which setChecked does not emit, and m_bFilling mutes the combo
 * box.
 */
#include "configure/LabelFilterDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <cstdio>

#include "app/OrveditApp.h"
#include "configure/CfgKeyAsgnPg720.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "model/LinkedFrameDirectory.h"
#include "res/StringTable.h"
#include "platform/gui/GridText.h"

namespace {
constexpr unsigned kIdsLocalFrame = 40270;
// Same order as kRadioIds. The position is also the class index handed to FillLabelList, so the
// two tables must change together.
const char* const kRadioTexts[6] = {"Station", "Interface", "Party Lines", "Fixed Groups", "Controls", "All"};
}  // namespace

CLabelFilterDlg::CLabelFilterDlg(CCfgKeyAsgnPg720* page, QWidget* parent) : QWidget(parent), m_pPage(page) {
    const DialogUnits du(this);
    auto* box = new QGroupBox("Select Label for Key Assignment", this);
    SetControlId(box, 1199);
    box->setGeometry(du.Rect(0, 0, 193, 56));  // within its place on the page, whatever the rounding
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        m_radios[i] = new QRadioButton(kRadioTexts[i], this);
        SetControlId(m_radios[i], kRadioIds[i]);
        m_radios[i]->setGeometry(du.Rect(5 + (i % 3) * 63, 11 + (i / 3) * 13, 61, 12));
        group->addButton(m_radios[i], i);
        connect(m_radios[i], &QRadioButton::clicked, this, [this, i] { OnRadioClicked(i); });
    }
    m_radios[0]->setChecked(true);
    m_pLinkingText = new QLabel("Linking:", this);
    m_pLinkingText->setGeometry(du.Rect(5, 40, 33, 12));
    m_pFrames = new QComboBox(this);
    SetControlId(m_pFrames, kIdFrameList);
    m_pFrames->setGeometry(du.Rect(40, 39, 133, 13));
    connect(m_pFrames, &QComboBox::currentIndexChanged, this, [this](int i) { OnFrameChosen(i); });
    resize(du.Size(194, 57));
}

void CLabelFilterDlg::FillFrameList() {
    m_bFilling = true;
    m_pFrames->clear();
    m_pFrames->addItem(QString::fromStdString(res::LoadString(kIdsLocalFrame)));
    // The handler ignores changes while m_bFilling is set, so the stored index has to be reset by
    // hand.
    m_nFrameIndex = 0;
    m_pFrames->setCurrentIndex(0);
    int added = 0;
    for (int frame = 1; frame <= 4 && g_pLinkedFrames; ++frame) {
        if (!g_pLinkedFrames->IsFramePresent(frame)) continue;
        char text[64];
        std::snprintf(text, sizeof text, "%i: %s", frame, g_pLinkedFrames->GetFrameName(frame).c_str());
        m_pFrames->addItem(platform::GridTextToDisplay(text));
        // Only frames that are present get an entry, so positions and frame numbers drift apart:
        // with frames 2 and 4 present, entry 2 is frame 4, kept in m_frameNumbers[1].
        m_frameNumbers[added++] = frame;
    }
    m_bFilling = false;
    const bool show = GetApp() && GetApp()->IsLinking() && added > 0;
    m_pFrames->setVisible(show);
    m_pLinkingText->setVisible(show);
}

int CLabelFilterDlg::GetSelectedFrame() const {
    const int index = m_nFrameIndex;
    if (index <= 0 || index > int(m_frameNumbers.size()) || index >= m_pFrames->count()) return -1;
    return m_frameNumbers[index - 1];
}

void CLabelFilterDlg::SelectClass(int radioId) {
    // The ids don't run in class order (1206 is index 1), hence the search. An unknown id leaves
    // the choice as it was.
    for (int i = 0; i < 6; ++i)
        if (kRadioIds[i] == radioId) m_nRadio = i;
    m_radios[m_nRadio]->setChecked(true);
}

void CLabelFilterDlg::ResetFrameChoice() {
    m_bFilling = true;
    m_pFrames->setCurrentIndex(0);
    m_nFrameIndex = 0;
    m_bFilling = false;
}

void CLabelFilterDlg::OnRadioClicked(int index) {
    m_nRadio = index;
    if (m_pPage) m_pPage->FillLabelList(m_nRadio);
}

void CLabelFilterDlg::OnFrameChosen(int index) {
    if (m_bFilling || index < 0) return;
    m_nFrameIndex = index;
    if (m_pPage) m_pPage->FillLabelList(m_nRadio);
}
