// The configuration report of a full frame, every section ticked: 100
// stations with expansion and assignment panels and 100 4-wire ports with
// local setups, some 200,000 characters. BM_FullReportShown is what the user
// waits for after OK (the text written into the window and the window shown);
// it should stay well under a second. BM_FullReportText is the text alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "bench/WidgetBenchMain.h"
#include "diagnostics/ReportText.h"
#include "diagnostics/ReportView.h"
#include "diagnostics/ReportsDlg.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"

namespace {

std::unique_ptr<CConfigImage> FullFrame() {
    namespace fn = model::portfn;
    auto image = std::make_unique<CConfigImage>(1);
    for (int p = 1; p <= 200; ++p) {
        const bool station = p <= 100;
        image->SetPortFunction(p, station ? fn::Vks720 : fn::FourWire);
        image->SetLabelDescription(p, station ? "Desk station" : "Four-wire line");
        if (station) {
            image->SetExpansionPanelCount(p, 2);
            image->SetAssignmentPanelCount(p, 2);
            for (int i = 1; i <= 20; ++i) {
                image->SetExpansionKeyLabel(p, i, 1, (p + i) % 200 + 1);
                image->SetExpansionKeyLabel(p, i, 2, (p + 2 * i) % 200 + 1);
            }
        }
        for (int other = p % 10 + 1; other <= 200; other += 10) {
            image->SetForceListen(p, other);
            image->SetLocalIfb(p, other);
        }
    }
    return image;
}

struct ReportFixture {
    std::unique_ptr<CConfigImage> image = FullFrame();
    ReportFixture() { g_pConfig = image.get(); }
    ~ReportFixture() { g_pConfig = nullptr; }
};

void BM_FullReportText(benchmark::State& state) {
    ReportFixture fixture;
    std::size_t length = 0;
    for (auto _ : state) {
        std::string text;
        CReportText(*fixture.image, [&](const std::string& piece) { text += piece; })
            .WriteSections({true, true, true, true, true, true, true, true, true, true});
        length = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["characters"] = double(length);
}
BENCHMARK(BM_FullReportText)->Unit(benchmark::kMillisecond);

void BM_FullReportShown(benchmark::State& state) {
    ReportFixture fixture;
    qsizetype length = 0;
    for (auto _ : state) {
        CReportsDlg dlg;
        dlg.OnInitDialog();
        CReportView* view = dlg.GenerateReport(0);
        if (!view) {
            state.SkipWithError("the report was refused");
            break;
        }
        QApplication::processEvents();  // laid out and painted once
        length = view->TextLength();
        state.PauseTiming();
        delete view;
        state.ResumeTiming();
    }
    state.counters["characters"] = double(length);
}
BENCHMARK(BM_FullReportShown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
