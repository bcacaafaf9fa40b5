// The whole-number field of the style dialog: what typing reads as, and what the program's values
// become.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <cmath>
#include <optional>

#include "core/Error.h"
#include "ui/NumericField.h"

#include "ui/UiSupport.h"

namespace kg::test {
namespace {

using ui::NumericField;

// Null as an expected Value.
constexpr std::optional<double> kNull = std::nullopt;

// Null is expected when `expected` is empty, and the failure then prints the type found; otherwise
// the value must be a Double equal to the number, so an integer-typed Variant fails even when the
// number matches.
void expectValue(const NumericField& field, std::optional<double> expected)
{
    const Variant v = field.Value();
    if (!expected) {
        EXPECT_TRUE(v.isNull()) << typeName(v.type());
        return;
    }
    // Fatal here, so dbl() is never read from a Variant of another type.
    ASSERT_EQ(v.type(), VarType::Double);
    EXPECT_EQ(v.dbl(), *expected);
}

// One row of typing: the keys sent, the text that must stay in the field unchanged, and the value
// read back, or kNull for a mistake.
struct TypingCase {
    const char* name;
    const char* typed;
    const char* shown;
    std::optional<double> value;
};

// A mistake stays in sight and reads as Null; only a whole number within the limits is a value.
const TypingCase kTyping[] = {
    {"WithinLimits", "45", "45", 45},
    {"NegativeLimit", "-45", "-45", -45},
    {"LeadingZeros", "007", "007", 7},
    {"BeyondUpper", "46", "46", kNull},
    {"BeyondLower", "-46", "-46", kNull},
    {"Ninety", "90", "90", kNull},
    {"DecimalPoint", "4.5", "4.5", kNull},
    {"Exponent", "1e1", "1e1", kNull},
    {"MinusInside", "4-", "4-", kNull},
    {"Letters", "abc", "abc", kNull},
    {"LoneMinus", "-", "-", kNull},
    {"TooLongForAnInteger", "99999999999", "99999999999", kNull},
};

struct Typing : ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, OnlyWholeNumbersWithinTheLimitsAreValues)
{
    // Limits -45 to 45 for every row, so 46, -46 and 90 lie outside them.
    NumericField field(-45, 45);
    // Each character arrives as a key press, so the field's handling of typing is exercised rather
    // than setText.
    QTest::keyClicks(&field, GetParam().typed);
    EXPECT_EQ(field.text().toStdString(), GetParam().shown);
    expectValue(field, GetParam().value);
    // A field showing a mistake is invalid; one holding a value within the limits is valid.
    EXPECT_EQ(field.isValid(), GetParam().value.has_value());
    // A marked field says the limits in its tooltip.
    EXPECT_TRUE(field.toolTip().contains("-45 to 45")) << field.toolTip().toStdString();
}

// Each instance is named after its row, such as LeadingZeros.
INSTANTIATE_TEST_SUITE_P(NumericField, Typing, ::testing::ValuesIn(kTyping), byName);

// One program value passed to setValue, the text it must show, and what Value() then reads.
struct SetCase {
    const char* name;
    Variant value;
    const char* shown;
    std::optional<double> read;
};

const SetCase kSets[] = {
    {"Inside", Variant(-12.0), "-12", -12},
    {"ClampedAbove", Variant(99.0), "45", 45},
    {"ClampedBelow", Variant(-1000.0), "-45", -45},
    {"InfiniteClamped", Variant(HUGE_VAL), "45", 45},
    {"HalfAwayFromZero", Variant(10.5), "11", 11},
    {"NegativeHalfAwayFromZero", Variant(-10.5), "-11", -11},
    {"SmallNegativeIsZero", Variant(-0.4), "0", 0},
    {"Integer", Variant(int16_t(7)), "7", 7},
    {"Long", Variant(int32_t(-300)), "-45", -45},
    {"NumericText", Variant("12"), "12", 12},
    {"NullClears", Variant::null(), "", kNull},
    {"EmptyClears", Variant(), "", kNull},
};

struct Set : ::testing::TestWithParam<SetCase> {};

TEST_P(Set, ProgramValuesAreClampedAndWhole)
{
    NumericField field(-45, 45);
    // Starting from 10 shows that the Null and empty rows clear earlier text rather than leave a
    // field never set.
    field.setValue(Variant(10.0));
    field.setValue(GetParam().value);
    EXPECT_EQ(field.text().toStdString(), GetParam().shown);
    expectValue(field, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(NumericField, Set, ::testing::ValuesIn(kSets), byName);

TEST(NumericField, TextThatIsNoNumberIsATypeMismatch)
{
    NumericField field(-45, 45);
    field.setValue(Variant(10.0));
    // The failed set raises a type mismatch and leaves the earlier text "10" in place.
    EXPECT_EQ(errorNumberOf([&] { field.setValue(Variant("ten")); }), errc::TypeMismatch);
    EXPECT_EQ(field.text(), "10");
}

TEST(NumericField, SwitchedOffWithAMistakeGoesBackToItsLastNumber)
{
    NumericField field(-45, 45);
    field.setValue(Variant(12.0));
    // Selecting first makes "90" replace "12" rather than append to it; 90 is beyond 45, so
    // disabling the field puts back 12.
    field.selectAll();
    QTest::keyClicks(&field, "90");
    field.setEnabled(false);
    EXPECT_EQ(field.text(), "12");
    expectValue(field, 12);
}

}  // namespace
}  // namespace kg::test
