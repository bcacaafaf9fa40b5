// Late binding: members found by name without regard to case, invoked by id; the standard
// errors for a missing member, a call on no object and a wrong argument count.
#include <string>
#include <vector>

#include "RowSupport.h"
#include "core/Dispatch.h"

namespace kg {
namespace {

// A grid-like object with a fixed member table; it records what was invoked.
class FakeGrid : public TableObject {
public:
    // The ids are what members() maps names to and what invoke switches on.
    enum : DispId { kRows = 1, kFixedRows = 2, kTextMatrix = 3, kCaption = 4, kSwap = 5, kDrop = 6 };

    Variant invoke(DispId id, uint16_t kind, Args& args) override
    {
        // Recorded so that tests can check which kind flags call and put pass.
        lastKind = kind;
        switch (id) {
        // expectArgs rejects any other argument count. The WrongArgumentCount test relies on it
        // naming the member.
        case kRows: expectArgs(args, 0, "Rows"); return int32_t(6);
        case kFixedRows: expectArgs(args, 0, "FixedRows"); return int32_t(1);
        case kTextMatrix:
            expectArgs(args, 2, "TextMatrix");
            // Arguments (2, 0) give "cell 2,0".
            return "cell " + std::to_string(args[0].longValue()) + "," + std::to_string(args[1].longValue());
        case kCaption:
            expectArgs(args, 1, "Caption");
            caption = args[0].str();
            return {};
        case kSwap:  // writes its by-reference argument back
            expectArgs(args, 1, "Swap");
            // Assigning to args[0] is how a member writes back a by-reference argument to the
            // caller's Args.
            args[0] = "written back";
            return {};
        case kDrop:  // releases the caller's reference while running
            // Clears the test's Variant, which may drop the last reference while invoke is still
            // running. objectName() then still has to answer.
            if (holder) *holder = Variant();
            return objectName();
        }
        // An id missing from the switch raises member-not-found, for example "grid1.#7".
        throw Error::memberNotFound(objectName() + ".#" + std::to_string(id));
    }
    std::string objectName() const override { return "grid1"; }

    uint16_t lastKind = 0;
    std::string caption;
    // Points at the caller's Variant for the Drop test only. While null, Drop clears nothing.
    Variant* holder = nullptr;

protected:
    const std::vector<MemberInfo>& members() const override
    {
        // Built once on first use. Lookup matches a whole name in any case against these entries.
        static const std::vector<MemberInfo> table = {{"Rows", kRows},       {"FixedRows", kFixedRows},
                                                      {"TextMatrix", kTextMatrix}, {"Caption", kCaption},
                                                      {"Swap", kSwap},       {"Drop", kDrop}};
        return table;
    }
};

// ---- names ----------------------------------------------------------------------------------

struct NameRow : test::Named {
    const char* member;
    // Rows with 0 expect the name to be rejected.
    DispId id;  // 0: no such member
};

// "Row" and "Rowss" show that a prefix or a longer name does not match.
const NameRow kNames[] = {
    {"AsDeclared", "Rows", FakeGrid::kRows},
    {"UpperCase", "FIXEDROWS", FakeGrid::kFixedRows},
    {"MixedCase", "tExTmAtRiX", FakeGrid::kTextMatrix},
    {"Prefix", "Row", 0},
    {"Longer", "Rowss", 0},
};

class DispatchName : public testing::TestWithParam<NameRow> {};

TEST_P(DispatchName, IsFoundWithoutRegardToCaseElseError438NamingObjectAndMember)
{
    Variant grid(makeRef<FakeGrid>());
    if (GetParam().id != 0) {
        // Names that are found are checked by id on a fresh grid, without going through call.
        EXPECT_EQ(FakeGrid().idOfName(GetParam().member), GetParam().id);
        return;
    }
    // Names that are not found go through call, and the description must contain the object and
    // member, as in "grid1.Row".
    const test::Raised raised = test::raisedBy([&] { call(grid, GetParam().member); });
    EXPECT_EQ(raised.number, errc::MemberNotFound);
    EXPECT_NE(raised.description.find("grid1." + std::string(GetParam().member)), std::string::npos)
        << raised.description;
}

INSTANTIATE_TEST_SUITE_P(Core, DispatchName, testing::ValuesIn(kNames), test::RowName{});

// ---- targets that hold no object ------------------------------------------------------------

struct TargetRow : test::Named {
    Variant target;
};

// Text that spells the object's name is still not an object.
const TargetRow kNoObjects[] = {{"Empty", Variant()}, {"Nothing", test::nothing()}, {"Text", Variant("grid1")}};

class DispatchWithoutObject : public testing::TestWithParam<TargetRow> {};

TEST_P(DispatchWithoutObject, CallAndPutAreError91)
{
    const test::Raised raised = test::raisedBy([] { call(GetParam().target, "Rows"); });
    EXPECT_EQ(raised.number, errc::ObjectNotSet);
    EXPECT_NE(raised.description.find("Rows"), std::string::npos) << raised.description;
    // put on the same targets fails with the same error.
    EXPECT_EQ(test::raisedBy([] { put(GetParam().target, "Caption", Variant("x")); }).number, errc::ObjectNotSet);
}

INSTANTIATE_TEST_SUITE_P(Core, DispatchWithoutObject, testing::ValuesIn(kNoObjects), test::RowName{});

// ---- calls ----------------------------------------------------------------------------------

TEST(DispatchCall, ReachesTheMemberByNameWithItsArgumentsPutAssignsAndByReferenceWritesBack)
{
    Ref<FakeGrid> grid = makeRef<FakeGrid>();
    const Variant target(grid);
    EXPECT_EQ(call(target, "rows").longValue(), 6);
    // call passes both the method and property-get flags.
    EXPECT_EQ(grid->lastKind, kMethod | kPropertyGet);
    EXPECT_EQ(call(target, "TEXTMATRIX", {int32_t(2), int32_t(0)}).str(), "cell 2,0");
    put(target, "caption", Variant("Quote Type"));
    EXPECT_EQ(grid->caption, "Quote Type");
    // put passes the property-put flag alone.
    EXPECT_EQ(grid->lastKind, kPropertyPut);
    // A named Args lvalue is passed so that the member's write to args[0] stays visible after the
    // call.
    Args args{Variant("before")};
    call(target, "Swap", args);
    EXPECT_EQ(args[0].str(), "written back") << "a by-reference argument is written back";
}

TEST(DispatchCall, WrongArgumentCountIsError450NamingTheMember)
{
    const Variant grid(makeRef<FakeGrid>());
    const test::Raised raised = test::raisedBy([&] { call(grid, "TextMatrix", {int32_t(1)}); });
    EXPECT_EQ(raised.number, errc::WrongArgumentCount);
    EXPECT_NE(raised.description.find("TextMatrix"), std::string::npos) << raised.description;
}

TEST(DispatchCall, ObjectStaysAliveWhileItsMemberReleasesTheCaller)
{
    Ref<FakeGrid> grid = makeRef<FakeGrid>();
    Variant holder(grid);
    grid->holder = &holder;
    // From here the Variant is the sole owner, so Drop releases the last reference.
    grid.reset();  // the Variant is now the only owner
    // The count is taken before the call so that exactly one object can be seen to go away.
    const long live = RefCounted::liveObjects();
    const Variant result = call(holder, "Drop");
    EXPECT_EQ(result.str(), "grid1");
    EXPECT_TRUE(holder.isEmpty());
    // "grid1" came back after holder was cleared, and the count fell by one only afterwards. So
    // the object outlived its member and was freed when the call returned.
    EXPECT_EQ(RefCounted::liveObjects(), live - 1) << "released after the call returned";
}

}  // namespace
}  // namespace kg
