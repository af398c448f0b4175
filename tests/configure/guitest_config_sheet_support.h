#pragma once
// Pages and a stand-in sheet for driving the real Configure and Setup sheets
// in a started application: probe pages that follow the page pattern and
// log what the sheet made them do, and a recording "other sheet".
#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <array>
#include <string>
#include <vector>

#include "app/EditorSheet.h"
#include "platform/gui/PropertyPage.h"
#include "tests/app/AppFixture.h"
#include "tests/support/Settle.h"

namespace sheettest {

struct PageLog {
    int inits = 0;       // OnInitDialog runs
    int reloads = 0;     // ... of which while the page was stale
    int activations = 0; // OnSetActive runs
    int relayouts = 0;
    int destroys = 0;
    QRect layoutArea, pageArea;  // what the last OnRelayout was given
    QRect geometryAtRelayout;    // where the sheet had put the page then
};

// A page that follows the page pattern: reloads in OnSetActive when stale,
// marks itself current at the end of OnInitDialog, and asks its sheet only
// through the application.
class ProbePage : public CPropertyPage {
public:
    ProbePage(bool setup, int index, PageLog& log, QSize size = QSize(320, 200))
        : m_bSetup(setup), m_nIndex(index), m_log(log) {
        resize(size);
    }
    CEditorSheet* MySheet() const {
        CORVEDITApp* app = GetApp();
        return app ? (m_bSetup ? app->SetupSheet() : app->ConfigSheet()) : nullptr;
    }
    bool OnInitDialog() override {
        CEditorSheet* sheet = MySheet();
        ++m_log.inits;
        if (sheet && sheet->IsActivePageStale()) ++m_log.reloads;
        if (sheet) sheet->MarkPageCurrent(m_nIndex);
        return true;
    }
    bool OnSetActive() override {
        bool result = CPropertyPage::OnSetActive();
        ++m_log.activations;
        CEditorSheet* sheet = MySheet();
        if (sheet && sheet->IsActivePageStale()) OnInitDialog();
        return result;
    }
    void OnRelayout() override {
        ++m_log.relayouts;
        if (CEditorSheet* sheet = MySheet()) {
            m_log.layoutArea = sheet->PageLayoutRect();
            m_log.pageArea = sheet->PageRect();
        }
        m_log.geometryAtRelayout = geometry();
    }
    void OnDestroy() override { ++m_log.destroys; }

private:
    bool m_bSetup;
    int m_nIndex;
    PageLog& m_log;
};

// The other sheet, recording what the sheet under test asks of it.
class OtherSheet : public RecordingSheet {
public:
    std::vector<std::string> calls;
    bool applyEnabled = false;
    void MarkPageStale(int page) override {
        RecordingSheet::MarkPageStale(page);
        calls.push_back("stale " + std::to_string(page));
    }
    void EnableApply(bool enable) override {
        applyEnabled = enable;
        calls.push_back(enable ? "apply on" : "apply off");
    }
    void MarkAllPagesStale() override { calls.push_back("all stale"); }
    void RefreshActivePageIfStale() override { calls.push_back("refresh"); }
    void ActivePageSetActive() override { calls.push_back("set active"); }
};

using testsupport::Settle;

inline bool Contains(const std::vector<std::string>& calls, const std::string& call) {
    for (const std::string& c : calls)
        if (c == call) return true;
    return false;
}

}  // namespace sheettest
