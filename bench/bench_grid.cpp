// Filling the largest page's grid (400 rows x 18 columns) by the refill
// sequence and sorting it, next to filling a plain QTableWidget with the same
// cells. The counter fill_ratio is our fill time over the QTableWidget's; it
// should stay at or below 1.5.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>
#include <chrono>
#include <string>
#include <vector>

#include "bench/WidgetBenchMain.h"
#include "controls/Datatbl.h"
#include "controls/GridSorter.h"

namespace {

constexpr int kRows = 400;
constexpr int kColumns = 18;

// The same cells in two forms, row for row: rows feeds our grid, texts the QTableWidget.
struct Cells {
    std::vector<GridValues> rows;
    std::vector<std::vector<QString>> texts;
};

// Built on the first call, then shared by every later fill.
const Cells& TestCells() {
    static const Cells cells = [] {
        Cells c;
        for (int r = 0; r < kRows; ++r) {
            GridValues v(kColumns);
            std::vector<QString> t(kColumns);
            v[0] = GridValue::Picture(r % 57);
            t[0] = QString();
            for (int col = 1; col < kColumns; ++col) {
                // Every third column is a number: row 10, column 3 gives (370 + 3) % 400 = 373.
                // Since 37 and 400 share no factor, each such column holds 0 to 399 once, out of
                // order.
                if (col % 3 == 0) {
                    v[col] = GridValue::I2(std::int16_t((r * 37 + col) % 400));
                    t[col] = QString::number((r * 37 + col) % 400);
                } else {
                    // The others are L and an unpadded number: row 1, column 1 gives 7920 % 1000 =
                    // 920, so L920. No text repeats within a column.
                    std::string s = std::to_string((r * 7919 + col) % 1000);
                    s.insert(s.begin(), 'L');
                    t[col] = QString::fromStdString(s);
                    // Must follow the copy into t, because the move gives up the contents of s.
                    v[col] = GridValue::Text(std::move(s));
                }
            }
            c.rows.push_back(std::move(v));
            c.texts.push_back(std::move(t));
        }
        return c;
    }();
    return cells;
}

// The grid is declared after its parent page, so it is destroyed first, while the page still
// exists.
struct OurGrid {
    QWidget page;
    CDatatbl grid;
    OurGrid() {
        grid.Create(&page, 1018, QRect(0, 0, 800, 600));
        grid.GetColumns().SetCount(kColumns);
        grid.GetColumns().GetColumn(kColumns - 1).SetHidden(true);
    }
    // Rows are removed first, so repeated fills end at 400 rows instead of piling up. The sorter
    // is optional, and runs once after the last row is in and before redrawing is turned on again.
    void Fill(CGridSorter* sorter) {
        grid.SetRedraw(false);
        grid.GetRows().RemoveAll();
        for (const GridValues& row : TestCells().rows) grid.GetRows().AddRow(kGridAppendRow, row);
        if (sorter) sorter->Reapply();
        grid.SetRedraw(true);
    }
};

void FillTableWidget(QTableWidget& table) {
    table.setUpdatesEnabled(false);
    table.clearContents();
    table.setRowCount(kRows);
    const auto& texts = TestCells().texts;
    // The table owns the items it is given, and clearContents deletes those of the previous round.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) table.setItem(r, c, new QTableWidgetItem(texts[r][c]));
    table.setUpdatesEnabled(true);
}

void BM_GridFill(benchmark::State& state) {
    OurGrid g;
    for (auto _ : state) g.Fill(nullptr);
    // Items are rows here, not cells: 400 for each iteration.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridFill)->Unit(benchmark::kMicrosecond);

void BM_TableWidgetFill(benchmark::State& state) {
    QTableWidget table(0, kColumns);
    for (auto _ : state) FillTableWidget(table);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TableWidgetFill)->Unit(benchmark::kMicrosecond);

void BM_GridFillAndSort(benchmark::State& state) {
    OurGrid g;
    CGridSorter sorter(gridno::kLocalAdvTarget);
    sorter.Attach(&g.grid, 2, 3);
    for (auto _ : state) g.Fill(&sorter);
}
BENCHMARK(BM_GridFillAndSort)->Unit(benchmark::kMicrosecond);

// The grid is filled before the loop, so the timing covers the sorting alone.
void BM_GridResort(benchmark::State& state) {
    OurGrid g;
    g.Fill(nullptr);
    CGridSorter sorter(gridno::kGlobalAdvanced);
    sorter.Attach(&g.grid, 1, 4);
    int column = 1;
    for (auto _ : state) {
        sorter.SortByColumn(column);
        // Cycles through columns 1 to 15: 14 leads to 15, and 15 % 15 + 1 leads back to 1.
        // Consecutive sorts therefore never use the same column.
        column = column % 15 + 1;
    }
}
BENCHMARK(BM_GridResort)->Unit(benchmark::kMicrosecond);

// Both fills in one loop, so the ratio is measured under the same conditions.
void BM_FillRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    OurGrid g;
    QTableWidget table(0, kColumns);
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        g.Fill(nullptr);
        const auto t1 = Clock::now();
        FillTableWidget(table);
        const auto t2 = Clock::now();
        // t1 both ends our fill and starts the other, so the two spans meet without a gap.
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    // Both counts are in the same clock unit, which cancels out: 30 ms against 20 ms gives 1.5. A
    // zero total yields 0 instead of a division by zero.
    state.counters["fill_ratio"] = theirs.count() > 0 ? double(ours.count()) / double(theirs.count()) : 0.0;
}
BENCHMARK(BM_FillRatio)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
