// Date serials: days from 30 December 1899, valid 1 January 100 to 31 December 9999.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "RowSupport.h"
#include "core/Date.h"

namespace kg {
namespace {

using test::kOverflow;
using test::Outcome;

// ---- dateSerial -----------------------------------------------------------------------------

struct SerialRow : test::Named {
    int year, month, day;
    Outcome<double> serial;
};

const test::Raises kNoSuchDay{errc::InvalidProcedureCall, ""};

// Anchors for the count: serial 0 is 30 Dec 1899, so 1 Jan 1900 is 2, 31 Jan is 32 and 28 Feb is
// 60. 1 Mar is 61 because 1900 has no 29 February, which the NoLeapDayIn1900 row also requires. An
// invalid day, month or year raises InvalidProcedureCall rather than rolling over into the next
// month.
const SerialRow kSerials[] = {
    {"SerialZero", 1899, 12, 30, 0.0},
    {"LastOfFebruary1900", 1900, 2, 28, 60.0},
    {"FirstOfMarch1900", 1900, 3, 1, 61.0},
    {"LeapDay2000", 2000, 2, 29, 36585.0},
    {"FirstValid", 100, 1, 1, kMinDateSerial},
    {"LastValid", 9999, 12, 31, kMaxDateSerial},
    {"NoThirtiethOfFebruary", 2026, 2, 30, test::Raises{errc::InvalidProcedureCall, "2026-02-30"}},
    {"NoLeapDayIn1900", 1900, 2, 29, kNoSuchDay},
    {"NoThirtyFirstOfApril", 2024, 4, 31, kNoSuchDay},
    {"DayZero", 2024, 1, 0, kNoSuchDay},
    {"MonthZero", 2024, 0, 1, kNoSuchDay},
    {"MonthThirteen", 2024, 13, 1, kNoSuchDay},
    {"YearBeforeRange", 99, 12, 31, kNoSuchDay},
    {"YearAfterRange", 10000, 1, 1, kNoSuchDay},
};

class DateSerial : public testing::TestWithParam<SerialRow> {};

TEST_P(DateSerial, CountsDaysFromSerialZero)
{
    const SerialRow& row = GetParam();
    test::expectOutcome(row.serial, [&] { return dateSerial(row.year, row.month, row.day); });
}

INSTANTIATE_TEST_SUITE_P(Core, DateSerial, testing::ValuesIn(kSerials), test::RowName{});

// With the anchors above, this pins civilDate to the same calendar everywhere in the range.
TEST(DateSerialRoundTrip, EveryThirteenthDayOfTheRange)
{
    // The serials stay whole, so exact equality holds. ASSERT stops at the first mismatch, so a
    // broken calendar reports one date and not thousands.
    for (double serial = kMinDateSerial; serial <= kMaxDateSerial; serial += 13) {
        const CivilDate date = civilDate(serial);
        ASSERT_EQ(dateSerial(date.year, date.month, date.day), serial) << date.year << "-" << date.month << "-"
                                                                        << date.day;
    }
}

// ---- civilDate and formatDmy of serials with a time, negative and outside the range --------

struct CivilRow : test::Named {
    double serial;
    Outcome<std::string> dmy;
};

// The day is taken toward zero, so half a day before the first valid serial, which is negative,
// still gives 01/01/0100. A whole day beyond either end, and NaN, raise overflow.
const CivilRow kCivil[] = {
    {"EveningOfReportDay", 41456.75, "01/07/2013"},
    {"FirstValidWithTime", kMinDateSerial - 0.5, "01/01/0100"},
    {"LastValidWithTime", kMaxDateSerial + 0.9, "31/12/9999"},
    {"DayBeforeFirst", kMinDateSerial - 1, kOverflow},
    {"DayAfterLast", kMaxDateSerial + 1, kOverflow},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), kOverflow},
};

class CivilDateOfSerial : public testing::TestWithParam<CivilRow> {};

// formatDmy writes civilDate's day, month and year.
TEST_P(CivilDateOfSerial, TakesTheDayTowardZero)
{
    test::expectOutcome(GetParam().dmy, [&] { return formatDmy(GetParam().serial); });
}

INSTANTIATE_TEST_SUITE_P(Core, CivilDateOfSerial, testing::ValuesIn(kCivil), test::RowName{});

// ---- parseIsoDate ---------------------------------------------------------------------------

struct IsoRow : test::Named {
    const char* text;
    // std::nullopt is what the parser must return for text it rejects.
    std::optional<double> expected;
};

// Only four-digit years and two-digit months and days, all separated by '-', are accepted. There
// may be no sign or trailing blank, and the date itself must exist.
const IsoRow kIso[] = {
    {"ReportFrom", "2013-07-01", 41456.0},
    {"FirstValid", "0100-01-01", kMinDateSerial},
    {"LastValid", "9999-12-31", kMaxDateSerial},
    {"NoLeapDay", "2023-02-29", std::nullopt},
    {"ShortFields", "2013-7-1", std::nullopt},
    {"TrailingBlank", "2013-07-01 ", std::nullopt},
    {"SignedYear", "+013-07-01", std::nullopt},
    {"OtherSecondSeparator", "2013-07/01", std::nullopt},
};

class ParseIsoDate : public testing::TestWithParam<IsoRow> {};

TEST_P(ParseIsoDate, AcceptsExactlyYearMonthDay)
{
    // Comparing the optionals checks both whether a value came back and what it is.
    EXPECT_EQ(parseIsoDate(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Core, ParseIsoDate, testing::ValuesIn(kIso), test::RowName{});

}  // namespace
}  // namespace kg
