// Counted references: storing a new object into a name releases the one it held.
#include <string>
#include <utility>
#include <vector>

#include "RowSupport.h"
#include "core/Dispatch.h"
#include "core/Ref.h"
#include "core/Variant.h"

namespace kg {
namespace {

using Log = std::vector<std::string>;

// Records its own destruction so a test can see the last release.
class Tracked : public test::Thing {
public:
    Tracked(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    ~Tracked() override { log_->push_back(name_); }
    std::string objectName() const override { return name_; }

private:
    Log* log_;
    std::string name_;
};

TEST(Ref, CopiesCountMovesDoNotAndTheLastReleaseOrANewObjectDestroys)
{
    Log log;
    const long before = RefCounted::liveObjects();
    Ref<Tracked> a = makeRef<Tracked>(&log, "a");
    EXPECT_EQ(RefCounted::liveObjects(), before + 1);
    {
        Ref<Tracked> b = a;
        Ref<Object> base = b;  // a base reference counts too
        EXPECT_EQ(a->refCount(), 3u);
        EXPECT_EQ(base.get(), a.get());
    }
    Ref<Tracked> moved = std::move(a);
    EXPECT_FALSE(a);  // NOLINT: the moved-from state is part of the contract
    EXPECT_EQ(moved->refCount(), 1u);
    const Ref<Tracked>& same = moved;
    moved = same;
    EXPECT_TRUE(log.empty()) << "self-assignment keeps the object";
    moved = makeRef<Tracked>(&log, "b");  // storing a new object releases the old one
    EXPECT_EQ(log, Log{"a"});
    EXPECT_EQ(moved->refCount(), 1u);
    moved = nullptr;
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_EQ(RefCounted::liveObjects(), before);
}

// ---- objects held in Variants ---------------------------------------------------------------

TEST(VariantObject, StoringAnotherObjectOrValueReleasesTheOldOne)
{
    Log log;
    Variant v(makeRef<Tracked>(&log, "old"));
    v = Variant(makeRef<Tracked>(&log, "new"));
    EXPECT_EQ(log, Log{"old"});
    EXPECT_EQ(v.object()->objectName(), "new");
    v = 1.0;
    EXPECT_EQ(log, (Log{"old", "new"}));
}

TEST(VariantObject, ObjectsInAnArrayAreReleasedWithIt)
{
    Log log;
    {
        Variant table(VariantArray(0, 1, 0, 1));
        table.array().at(0, 0) = Variant(makeRef<Tracked>(&log, "cell"));
        Variant copy = table;
        EXPECT_EQ(table.array().at(0, 0).object()->refCount(), 2u);
        table.array().redim(0, 0);
        EXPECT_TRUE(log.empty()) << "the copy still holds the object";
    }
    EXPECT_EQ(log, Log{"cell"});
}

}  // namespace
}  // namespace kg
