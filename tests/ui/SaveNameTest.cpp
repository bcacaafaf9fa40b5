// Save As: a name typed without one of the offered suffixes takes the suffix of the file type the
// user chose, so "report" saved as a workbook is a workbook, not a PNG.
#include <gtest/gtest.h>

#include "ui/Prompter.h"

namespace kg::ui {
namespace {

constexpr const char* kOffered = "PNG image (*.png);;SVG drawing (*.svg);;Excel workbook (*.xlsx)";

struct SaveNameCase {
    const char* typed;
    const char* chosen;
    const char* saved;
};

TEST(SaveName, TakesTheChosenTypesSuffixWhenItHasNoneOffered)
{
    const SaveNameCase cases[] = {
        {"/tmp/report", "Excel workbook (*.xlsx)", "/tmp/report.xlsx"},
        {"/tmp/q3.v2", "SVG drawing (*.svg)", "/tmp/q3.v2.svg"},
        {"/tmp/chart.SVG", "Excel workbook (*.xlsx)", "/tmp/chart.SVG"},
        {"/tmp/chart.png", "Excel workbook (*.xlsx)", "/tmp/chart.png"},
        {"/tmp/v1.0/report", "PNG image (*.png)", "/tmp/v1.0/report.png"},
        {"", "PNG image (*.png)", ""},                // cancelled
        {"/tmp/report", "", "/tmp/report"},           // no type known: the window's own default
    };
    for (const SaveNameCase& c : cases)
        EXPECT_EQ(withChosenSuffix(c.typed, c.chosen, kOffered), c.saved) << c.typed << " as " << c.chosen;
}

}  // namespace
}  // namespace kg::ui
