// The user's regional formats reach exactly three places: the "$0.00" total, text cells read as
// numbers, and the date separator; every other number text keeps its period.
#include <gtest/gtest.h>

#include "core/Date.h"
#include "core/Environment.h"
#include "core/Error.h"
#include "core/FormatPattern.h"
#include "core/NumberText.h"
#include "core/ReadNumber.h"
#include "core/Regional.h"
#include "core/ValueConversion.h"

namespace kg {
namespace {

struct LocaleRow {
    const char* name;
    RegionalFormat format;
    const char* decimalCell;  // 12.5 as the user types it
    const char* groupedCell;  // 1234.5 with grouping
    const char* dollars;      // 1234.5 by "$0.00"
    const char* dateRange;    // 1 July 2013
};

const LocaleRow kLocales[] = {
    {"neutral", {".", ",", "/"}, "12.5", "1,234.5", "$1234.50", "01/07/2013"},
    {"german", {",", ".", "."}, "12,5", "1.234,5", "$1234,50", "01.07.2013"},
    {"french", {",", "\xE2\x80\xAF", "/"}, "12,5", "1 234,5", "$1234,50", "01/07/2013"},
    {"dutch", {",", ".", "-"}, " 12,5 ", "1.234,5", "$1234,50", "01-07-2013"},
};

void PrintTo(const LocaleRow& row, std::ostream* os) { *os << row.name; }

struct Regional : ::testing::TestWithParam<LocaleRow> {
    ScopedEnvironment env;
    void SetUp() override { setRegionalFormat(GetParam().format); }
};

TEST_P(Regional, FollowsTheLocaleInItsThreePlacesOnly)
{
    const LocaleRow& row = GetParam();
    EXPECT_EQ(regionalNumber(Variant(row.decimalCell)), 12.5);
    EXPECT_EQ(regionalNumber(Variant(row.groupedCell)), 1234.5);
    EXPECT_EQ(regionalNumber(Variant(-3.25)), -3.25);  // numbers are numbers in every locale
    EXPECT_THROW(regionalNumber(Variant("12 apples")), Error);
    EXPECT_EQ(formatPattern(Variant(1234.5), "$0.00"), row.dollars);
    EXPECT_EQ(formatPattern(Variant(dateSerial(2013, 7, 1)), "DD/MM/YYYY"), row.dateRange);
    EXPECT_EQ(regionalText(12.5), std::string("12") + row.format.decimalSeparator + "5");

    // The plain number texts and the leading-number reading keep the period.
    EXPECT_EQ(numberText(12.5), " 12.5");
    EXPECT_EQ(readNumber("12.5"), 12.5);
    EXPECT_EQ(formatPattern(Variant(1234.5), "0"), "1235");
    EXPECT_EQ(toText(Variant::date(dateSerial(2013, 7, 1))), "01/07/2013");
}

INSTANTIATE_TEST_SUITE_P(Table, Regional, ::testing::ValuesIn(kLocales),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Environment, AScopeStartsFreshAndGivesTheOuterOneBack)
{
    ScopedEnvironment outer;
    setRegionalFormat({",", ".", "."});
    std::vector<std::string> heard;
    setWarningSink([&](const std::string& w) { heard.push_back(w); });
    {
        ScopedEnvironment inner;
        EXPECT_EQ(regionalText(1.5), "1.5");
        EXPECT_FALSE(environment().warnings);
    }
    EXPECT_EQ(regionalText(1.5), "1,5");
    warn("heard");
    EXPECT_EQ(heard, std::vector<std::string>{"heard"});
}

}  // namespace
}  // namespace kg
