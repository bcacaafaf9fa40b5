// Variant values: their types, arrays as values, and the bounds-checked two-dimensional table.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "RowSupport.h"
#include "core/Dispatch.h"
#include "core/Variant.h"

namespace kg {
namespace {

// Numeric: Boolean, Integer, Long and Double; not Date, String or Empty.
TEST(VariantType, NumericAreTheNumberTypesOnly)
{
    // Boolean counts as numeric alongside the three number types.
    for (const Variant& v : {Variant(false), Variant(int16_t(0)), Variant(int32_t(0)), Variant(0.0)})
        EXPECT_TRUE(v.isNumeric()) << typeName(v.type());
    // A date, a text holding digits, and Empty are all non-numeric.
    for (const Variant& v : {Variant::date(0), Variant("7"), Variant()}) EXPECT_FALSE(v.isNumeric()) << typeName(v.type());
}

// ---- arrays are values ----------------------------------------------------------------------

TEST(VariantArrayValue, CopyingOrAssigningAVariantCopiesItsArrayAndSelfAssignmentKeepsIt)
{
    Variant original(VariantArray(0, 1, 0, 1));
    original.array().at(0, 0) = "kept";
    // Copy construction and assignment, from a Variant that held a Double, must each produce an
    // independent array. Writes to copy and assigned must leave original at "kept".
    Variant copy = original;
    Variant assigned(1.0);
    assigned = original;
    copy.array().at(0, 0) = "copy";
    assigned.array().at(0, 0) = "assigned";
    EXPECT_EQ(original.array().at(0, 0).str(), "kept");
    EXPECT_EQ(copy.array().at(0, 0).str(), "copy");
    EXPECT_EQ(assigned.array().at(0, 0).str(), "assigned");
    const Variant& same = original;
    // Self-assignment through a const reference must not release the array before reading it.
    // Otherwise original would lose its array or its cell.
    original = same;
    ASSERT_TRUE(original.isArray()) << "self-assignment keeps the array";
    EXPECT_EQ(original.array().at(0, 0).str(), "kept");
}

// Copies share a text: assigning one text over another lets the old go, and a value holding the
// only reference to its text keeps it when assigned to itself.
TEST(VariantText, AssigningTextOverTextKeepsTheNewEvenAssignedToItself)
{
    Variant a(std::string(40, 'a')), b(std::string(40, 'b'));
    // After a = b, a shares b's text. Reassigning b must leave a holding the 40 'b' characters.
    a = b;
    b = Variant("c");
    EXPECT_EQ(a.str(), std::string(40, 'b'));
    const Variant& same = a;
    // Here a may hold the only reference to its text. Assigning it to itself must keep that text
    // alive.
    a = same;
    EXPECT_EQ(a.str(), std::string(40, 'b'));
}

// ---- bounds ---------------------------------------------------------------------------------

struct BoundsRow : test::Named {
    // These are the lower and upper bounds of the two dimensions, then the expected cell counts.
    // error is 0 when construction should succeed.
    int32_t lo0, hi0, lo1, hi1;
    int32_t count0, count1;
    int error;
};

// -2 To 2 gives 5 cells and 0 To 0 gives 1. An upper bound below the lower in the first dimension
// raises SubscriptOutOfRange. 100001 by 100001 cells, about 1e10, raises OutOfMemory. So does the
// full int32 range, 2^32 per dimension.
const BoundsRow kBounds[] = {
    {"NegativeLowerBound", -2, 2, 0, 0, 5, 1, 0},
    {"UpperBelowLowerFirst", 0, -1, 0, 5, 0, 0, errc::SubscriptOutOfRange},
    {"TooManyCells", 0, 100000, 0, 100000, 0, 0, errc::OutOfMemory},
    {"LargestBounds", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
     std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0, 0, errc::OutOfMemory},
};

class VariantArrayBounds : public testing::TestWithParam<BoundsRow> {};

TEST_P(VariantArrayBounds, DimensionsFromLowerToUpper)
{
    const BoundsRow& row = GetParam();
    std::optional<VariantArray> table;
    // The table is constructed inside raisedBy. A throwing constructor leaves the optional empty,
    // and the early return keeps it from being dereferenced.
    const test::Raised raised = test::raisedBy([&] { table.emplace(row.lo0, row.hi0, row.lo1, row.hi1); });
    EXPECT_EQ(raised.number, row.error) << raised.description;
    if (row.error != 0) return;
    EXPECT_EQ(table->lower(0), row.lo0);
    EXPECT_EQ(table->upper(0), row.hi0);
    EXPECT_EQ(table->lower(1), row.lo1);
    EXPECT_EQ(table->upper(1), row.hi1);
    EXPECT_EQ(table->count(0), row.count0);
    EXPECT_EQ(table->count(1), row.count1);
    // The highest corner must be reachable, and a new cell starts as Empty.
    EXPECT_TRUE(table->at(row.hi0, row.hi1).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Core, VariantArrayBounds, testing::ValuesIn(kBounds), test::RowName{});

struct AtRow : test::Named {
    int32_t i, j;
    // This text must appear in the SubscriptOutOfRange description. The extreme int32 rows check
    // that indices print in full.
    const char* shown;
};

// A table 1 To 3 by 0 To 4.
const AtRow kOutside[] = {
    {"BelowFirst", 0, 0, "(0, 0)"},
    {"AboveFirst", 4, 2, "(4, 2)"},
    {"BelowSecond", 2, -1, "(2, -1)"},
    {"AboveSecond", 1, 5, "(1, 5)"},
    {"Lowest", std::numeric_limits<int32_t>::min(), 0, "(-2147483648, 0)"},
    {"Highest", 1, std::numeric_limits<int32_t>::max(), "(1, 2147483647)"},
};

class VariantArrayAt : public testing::TestWithParam<AtRow> {};

TEST_P(VariantArrayAt, OutsideTheBoundsIsSubscriptOutOfRange)
{
    VariantArray table(1, 3, 0, 4);
    const VariantArray& readOnly = table;
    // Both the writing at() and the const at() must raise before any cell is touched.
    const test::Raised writing = test::raisedBy([&] { table.at(GetParam().i, GetParam().j) = 1.0; });
    EXPECT_EQ(writing.number, errc::SubscriptOutOfRange);
    EXPECT_NE(writing.description.find(GetParam().shown), std::string::npos) << writing.description;
    EXPECT_EQ(test::raisedBy([&] { readOnly.at(GetParam().i, GetParam().j); }).number, errc::SubscriptOutOfRange);
}

INSTANTIATE_TEST_SUITE_P(Core, VariantArrayAt, testing::ValuesIn(kOutside), test::RowName{});

// ---- redim ----------------------------------------------------------------------------------

// A coded column reads as its values; the first write to it keeps every other cell as it read.
TEST(VariantArrayColumn, CodedColumnReadsItsValuesAndKeepsThemWhenWritten)
{
    VariantArray table(0, 2, 0, 3);
    // Each code picks one of the values for its row. Codes {2, 0, 1, 0} read as Null, "a", 7, and
    // then "a" until row 3 is written.
    table.setColumn(1, {Variant("a"), Variant(int32_t(7)), Variant::null()}, {2, 0, 1, 0});
    const VariantArray& read = table;
    EXPECT_TRUE(read.at(1, 0).isNull());
    EXPECT_EQ(read.at(1, 1).str(), "a");
    EXPECT_EQ(read.at(1, 2).longValue(), 7);
    // cellIfMade returns nullptr for cells not yet made. Coding column 1 makes no cells elsewhere.
    EXPECT_EQ(read.cellIfMade(0, 0), nullptr) << "other columns stay unmade";
    // This first write to the coded column must keep rows 0 to 2 as they read, and the table copy
    // must carry the written cell.
    table.at(1, 3) = "b";
    EXPECT_TRUE(read.at(1, 0).isNull());
    EXPECT_EQ(read.at(1, 1).str(), "a");
    EXPECT_EQ(read.at(1, 2).longValue(), 7);
    EXPECT_EQ(read.at(1, 3).str(), "b");
    VariantArray copy = table;
    EXPECT_EQ(copy.at(1, 3).str(), "b");

    // With one value, code 1 is out of range. Two codes for a four-row column are too few. Either
    // way SubscriptOutOfRange is raised and the column stays unmade.
    EXPECT_EQ(test::raisedBy([&] { table.setColumn(2, {Variant("a")}, {0, 1, 0, 0}); }).number,
              errc::SubscriptOutOfRange) << "a code past the values";
    EXPECT_EQ(test::raisedBy([&] { table.setColumn(2, {Variant("a")}, {0, 0}); }).number,
              errc::SubscriptOutOfRange) << "too few cells";
    EXPECT_EQ(read.cellIfMade(2, 0), nullptr) << "a refused column is not made";
}

TEST(VariantArrayRedim, DiscardsTheContentsAndStartsAtZero)
{
    VariantArray table(1, 3, 1, 3);
    table.at(1, 1) = 5.0;
    table.at(2, 2) = "x";
    // redim takes only upper bounds. Both lower bounds become 0 and every cell is emptied.
    table.redim(2, 5);
    EXPECT_EQ(table.lower(0), 0);
    EXPECT_EQ(table.upper(0), 2);
    EXPECT_EQ(table.lower(1), 0);
    EXPECT_EQ(table.upper(1), 5);
    for (int32_t i = 0; i <= 2; ++i)
        for (int32_t j = 0; j <= 5; ++j) EXPECT_TRUE(table.at(i, j).isEmpty()) << i << ", " << j;
    table.at(2, 5) = 1.0;
    table.redim(2, 5);
    EXPECT_TRUE(table.at(2, 5).isEmpty()) << "a redim to the same size empties it too";
}

TEST(VariantArrayRedim, HugeOrNegativeSizeIsRefusedAndTheTableKept)
{
    VariantArray table(0, 1, 0, 1);
    table.at(1, 1) = 9.0;
    // 0 To 2147483647 is 2147483648 rows, and the OutOfMemory description names that count. A
    // negative upper bound raises SubscriptOutOfRange. After either refusal, the bounds and the
    // cell value 9 are unchanged.
    const test::Raised raised = test::raisedBy([&] { table.redim(std::numeric_limits<int32_t>::max(), 1000); });
    EXPECT_EQ(raised.number, errc::OutOfMemory);
    EXPECT_NE(raised.description.find("2147483648"), std::string::npos) << raised.description;
    EXPECT_EQ(test::raisedBy([&] { table.redim(-1, 3); }).number, errc::SubscriptOutOfRange);
    EXPECT_EQ(table.upper(0), 1);
    EXPECT_EQ(table.at(1, 1).dbl(), 9.0);
}

}  // namespace
}  // namespace kg
