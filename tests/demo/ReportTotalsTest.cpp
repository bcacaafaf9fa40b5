// The host's arithmetic on its grids: number texts, the totals passed as vTotal, and the figures
// kept in step when a cell is edited on the screen.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "apps/demo/ReportData.h"
#include "apps/demo/ReportForm.h"
#include "apps/demo/ReportTotals.h"

namespace {

using namespace kg::demo;

// At most two decimals without trailing zeros, no grouping, a tiny negative is zero.
TEST(NumberCellTextTest, WritesAtMostTwoDecimalsWithoutTrailingZeros)
{
    // 2.675000001 rounds up to 2.68, and -0.001 rounds to zero, written "0" without a sign.
    const std::pair<double, const char*> texts[] = {{1234, "1234"}, {0.07, "0.07"}, {2.675000001, "2.68"},
                                                    {-3.1, "-3.1"}, {-0.001, "0"},  {1234567.8, "1234567.8"}};
    for (const auto& [value, text] : texts) EXPECT_EQ(numberCellText(value).toStdString(), text);
}

// A grid from rows of texts, row 0 the captions.
GridCells gridOf(const std::vector<std::vector<const char*>>& rows, int fixedRows = 1)
{
    GridCells g;
    g.rows = int(rows.size());
    g.cols = rows.empty() ? 0 : int(rows.front().size());
    g.fixedRows = fixedRows;
    // The lambda captures the rows by value, so the GridCells stays usable after the caller's
    // vector is gone.
    g.text = [rows](int r, int c) { return QString::fromUtf8(rows[size_t(r)][size_t(c)]); };
    return g;
}

TEST(ReportTotalsTest, SumsTheMonthsOfTheDataRows)
{
    // Quantity sums the month cells of grid1 and value those of grid2, skipping the fixed rows and
    // the first column. Average is value over quantity to two decimals, and 0 when quantity is 0.
    // In the last row, columns 1 to 12 give 12 and column 13 ("100") is not counted; 6 / 12 gives
    // 0.5. In TextsAndBlanksCountAsNothing, " 3 " counts as 3, and 7 / 3 gives 2.33.
    const struct {
        const char* name;
        GridCells grid1, grid2;
        double quantity, value, average;
    } totals[] = {
        {"TotalColumnIsNotCounted", gridOf({{"", "Jan", "Feb", "Total"}, {"A", "2", "3", "5"}, {"B", "1", "4", "5"}}),
         gridOf({{"", "Jan", "Feb", "Total"}, {"A", "20.5", "30", "50.5"}, {"B", "10", "40", "50"}}), 10, 100.5, 10.05},
        {"CaptionRowsAreNotCounted", gridOf({{"", "Jan", "Total"}, {"", "9", "9"}, {"A", "4", "4"}}, 2),
         gridOf({{"", "Jan", "Total"}, {"", "99", "99"}, {"A", "10", "10"}}, 2), 4, 10, 2.5},
        {"TextsAndBlanksCountAsNothing", gridOf({{"", "Jan", "Feb", "Total"}, {"A", "n/a", " 3 ", ""}}),
         gridOf({{"", "Jan", "Feb", "Total"}, {"A", "", "7", ""}}), 3, 7, 2.33},
        {"NoBookingsGiveNoAverage", gridOf({{"", "Jan", "Total"}, {"A", "0", "0"}}),
         gridOf({{"", "Jan", "Total"}, {"A", "0", "0"}}), 0, 0, 0},
        {"OnlyTwelveMonthsEvenWithoutATotalColumn",
         gridOf({{"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"},
                 {"A", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "100"}}),
         gridOf({{"", "Jan", "Total"}, {"A", "6", "6"}}), 12, 6, 0.5}};
    for (const auto& c : totals) {
        SCOPED_TRACE(c.name);
        const ReportTotals t = reportTotals(c.grid1, c.grid2);
        EXPECT_DOUBLE_EQ(t.quantity, c.quantity);
        EXPECT_DOUBLE_EQ(t.value, c.value);
        EXPECT_DOUBLE_EQ(t.average, c.average);
    }
}

// --- Editing on the screen ----------------------------------------------------------------------

ReportData smallReport()
{
    // Each grid3 cell is grid2 over grid1 for the same cell, to two decimals: 80 / 6 gives 13.33.
    // The totals start at 8, 92 and 11.5.
    ReportData d;
    const QStringList head{"Agent", "Jan", "Feb", "Total"};
    d.grids["grid1"].cells = {head, {"A", "2", "4", "6"}, {"B", "1", "1", "2"}};
    d.grids["grid2"].cells = {head, {"A", "20", "60", "80"}, {"B", "5", "7", "12"}};
    d.grids["grid3"].cells = {head, {"A", "10", "15", "13.33"}, {"B", "5", "7", "6"}};
    d.grids["gridsettings1"].cells = {{"Quote Type", "Qty"}, {"Retail", "3"}};
    d.fromDate = QDate(2026, 1, 1);
    d.toDate = QDate(2026, 3, 31);
    d.fields = {"Unconfirmed", "Unscheduled"};
    return d;
}

struct EditCase {
    const char* name;
    const char* grid;
    int row, col;
    const char* text;
    double quantity, value, average;        // the totals afterwards
    std::vector<const char*> rowOfGrid1;    // the edited row of each grid afterwards (columns 1..3)
    std::vector<const char*> rowOfGrid2;
    std::vector<const char*> rowOfGrid3;
};

// In MoreBookings, Feb of A becomes 8: its total is 2 + 8 = 10, grid3 gets 60 / 8 = 7.5 and 80 /
// 10 = 8, and quantity is 12, so the average is 92 / 12 = 7.67. In MonthCleared, a blank Jan
// leaves grid3's cell at "0" and gives A the total 4, so grid3's total is 80 / 4 = 20.
const EditCase kEdits[] = {
    {"MoreBookings", "grid1", 1, 2, "8", 12, 92, 7.67, {"2", "8", "10"}, {"20", "60", "80"}, {"10", "7.5", "8"}},
    {"LessValue", "grid2", 2, 1, "2.5", 8, 89.5, 11.19, {"1", "1", "2"}, {"2.5", "7", "9.5"}, {"2.5", "7", "4.75"}},
    {"MonthCleared", "grid1", 1, 1, "", 6, 92, 15.33, {"", "4", "4"}, {"20", "60", "80"}, {"0", "15", "20"}},
    // The Total column is a figure of its own (as grid3 is): the totals do not follow it.
    {"TotalColumnEdited", "grid1", 1, 3, "100", 8, 92, 11.5, {"2", "4", "100"}, {"20", "60", "80"},
     {"10", "15", "13.33"}},
};

TEST(EditTest, KeepsTotalsAndAveragesInStep)
{
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        ReportForm form;
        form.fill(smallReport());
        // The edit goes through the item, as an edit on the screen does; totals and all three
        // grids are read only afterwards.
        form.grid(c.grid)->item(c.row, c.col)->setText(c.text);

        const ReportTotals t = form.totals();
        EXPECT_DOUBLE_EQ(t.quantity, c.quantity);
        EXPECT_DOUBLE_EQ(t.value, c.value);
        EXPECT_DOUBLE_EQ(t.average, c.average);
        const std::pair<const char*, const std::vector<const char*>*> expected[] = {
            {"grid1", &c.rowOfGrid1}, {"grid2", &c.rowOfGrid2}, {"grid3", &c.rowOfGrid3}};
        // Columns 1 to 3 map to indexes 0 to 2 of each expected row.
        for (const auto& [name, cells] : expected)
            for (int col = 1; col <= 3; ++col)
                EXPECT_EQ(form.grid(name)->item(c.row, col)->text().toStdString(), (*cells)[size_t(col - 1)])
                    << name << " column " << col;
    }
}

}  // namespace
