// One scoped set-up holds everything a process holds: inside it each context object starts from
// its defaults, and the outer values come back when it ends, whichever was changed.
#include <gtest/gtest.h>

#include <functional>

#include "core/RowSupport.h"
#include "support/ScopedComponent.h"

namespace kg::test {
namespace {

struct HeldValue {
    const char* name;
    std::function<void()> change;      // away from its default, in the scope in use
    std::function<bool()> isDefault;
};

const HeldValue kHeld[] = {
    {"hostChoice", [] { hostOptions().choice = 3; }, [] { return !hostOptions().choice; }},
    {"hostUnattended", [] { hostOptions().unattended = true; }, [] { return !hostOptions().unattended; }},
    {"hostPlatform", [] { hostOptions().platform = "minimal"; }, [] { return hostOptions().platform.empty(); }},
    {"regionalFormat", [] { setRegionalFormat({",", ".", "."}); },
     [] { return regionalFormat().decimalSeparator == "."; }},
    {"regionalFromSystem", [] { environment().regionalFromSystem = true; },
     [] { return !environment().regionalFromSystem; }},
    {"sweptFolder", [] { environment().sweptFolders.firstTime("/swept"); },
     [] { return !environment().sweptFolders.seen("/swept"); }},
    {"warningSink", [] { setWarningSink([](const std::string&) {}); }, [] { return !environment().warnings; }},
    {"printer", [] { services().printer = "lab"; }, [] { return services().printer.empty(); }},
    {"chartKind", [] { componentState().giChartKind = 2; }, [] { return componentState().giChartKind == 0; }},
};

void PrintTo(const HeldValue& held, std::ostream* out) { *out << held.name; }

class ScopedSetUp : public testing::TestWithParam<HeldValue> {};

TEST_P(ScopedSetUp, StartsFromTheDefaultAndGivesTheOuterValueBack)
{
    const HeldValue& held = GetParam();
    ScopedComponent outer;
    held.change();
    ASSERT_FALSE(held.isDefault());
    {
        ScopedComponent inner;
        EXPECT_TRUE(held.isDefault()) << "a scope began with the outer value";
    }
    EXPECT_FALSE(held.isDefault()) << "the outer value did not come back";
}

INSTANTIATE_TEST_SUITE_P(Table, ScopedSetUp, testing::ValuesIn(kHeld), RowName{});

}  // namespace
}  // namespace kg::test
