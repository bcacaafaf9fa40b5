// KGVariant and KGArray: what a host relies on when it fills arguments and reads results.
#include <cstring>

#include "capi/CapiSupport.h"
#include "capi/HostForm.h"

namespace {

using namespace capi_test;

TEST(ArrayTest, MakesArraysWithTheirBoundsOrNone)
{
    const struct {
        int32_t lo0, hi0, lo1, hi1;
        bool made;
    } arrays[] = {{0, 2, 0, 12, true}, {0, 0, 0, 0, true}, {-2, 0, -1, 1, true},
                  {0, -1, 0, 3, false}, {0, 3, 5, 4, false}, {0, 100000, 0, 100000, false}};  // too large to mean
    for (const auto& b : arrays) {
        SCOPED_TRACE(testing::Message() << b.lo0 << " To " << b.hi0 << ", " << b.lo1 << " To " << b.hi1);
        KGArray* a = KGArrayCreate(b.lo0, b.hi0, b.lo1, b.hi1);
        ASSERT_EQ(a != nullptr, b.made);
        if (!a) continue;
        int32_t lo = 0, hi = 0;
        ASSERT_EQ(KGArrayBounds(a, 0, &lo, &hi), KG_S_OK);
        EXPECT_EQ(lo, b.lo0);
        EXPECT_EQ(hi, b.hi0);
        ASSERT_EQ(KGArrayBounds(a, 1, &lo, &hi), KG_S_OK);
        EXPECT_EQ(lo, b.lo1);
        EXPECT_EQ(hi, b.hi1);
        EXPECT_EQ(KGArrayBounds(a, 2, &lo, &hi), KG_E_INVALIDARG);
        Var corner;
        ASSERT_EQ(KGArrayGet(a, b.hi0, b.hi1, &corner.v), KG_S_OK);
        EXPECT_EQ(corner.v.vt, KG_VT_EMPTY);
        EXPECT_EQ(KGArrayGet(a, b.hi0 + 1, b.hi1, &corner.v), KG_E_BADINDEX);
        EXPECT_EQ(KGArrayGet(a, b.lo0, b.lo1 - 1, &corner.v), KG_E_BADINDEX);
        KGArrayDestroy(a);
    }
}

TEST(VariantTest, CopyOfAStringIsItsOwnAndNoStringIsEmptyText)
{
    Var a, b;
    ASSERT_EQ(KGVariantSetString(&a.v, "Agent A"), KG_S_OK);
    ASSERT_EQ(KGVariantCopy(&b.v, &a.v), KG_S_OK);
    ASSERT_EQ(b.v.vt, KG_VT_STRING);
    EXPECT_NE(b.v.strVal, a.v.strVal);
    ASSERT_EQ(KGVariantSetString(&a.v, nullptr), KG_S_OK);
    EXPECT_STREQ(a.v.strVal, "");
    EXPECT_STREQ(b.v.strVal, "Agent A");
}

TEST(VariantTest, CopyOfAnArrayIsDeep)
{
    Var a, b, cell;
    a.v.vt = KG_VT_ARRAY;
    a.v.arrVal = KGArrayCreate(0, 1, 0, 1);
    ASSERT_EQ(KGVariantSetString(&cell.v, "Jan"), KG_S_OK);
    ASSERT_EQ(KGArrayPut(a.v.arrVal, 0, 1, &cell.v), KG_S_OK);
    ASSERT_EQ(KGVariantCopy(&b.v, &a.v), KG_S_OK);
    setLong(cell.v, 5);
    ASSERT_EQ(KGArrayPut(a.v.arrVal, 0, 1, &cell.v), KG_S_OK);  // the original changes, the copy does not
    Var read;
    ASSERT_EQ(KGArrayGet(b.v.arrVal, 0, 1, &read.v), KG_S_OK);
    ASSERT_EQ(read.v.vt, KG_VT_STRING);
    EXPECT_STREQ(read.v.strVal, "Jan");
}

TEST(VariantTest, ObjectsAreSharedWithAReferenceEach)
{
    HostLog log;
    KGObject* form = makeHostForm(log, 1, 1, 1, nullptr);
    {
        Var a, b;
        ASSERT_EQ(KGVariantSetObject(&a.v, form), KG_S_OK);
        ASSERT_EQ(KGVariantCopy(&b.v, &a.v), KG_S_OK);
        EXPECT_EQ(b.v.objVal, form);
        ASSERT_EQ(KGVariantSetObject(&a.v, a.v.objVal), KG_S_OK);  // storing what it holds keeps it alive
        KGRelease(form);
        EXPECT_EQ(log.alive, 2);
    }
    EXPECT_EQ(log.alive, 0);
}

// A host's text read as a member reads its arguments: a number in full, in any locale, or Error 13;
// a failed conversion leaves the destination as it was.
TEST(VariantTest, ChangeTypeConvertsAsMembersDo)
{
    const struct {
        const char* text;  // nullptr: Null
        uint16_t vt;
        int32_t status, number;
        double value;       // as a number, for the numeric results
        const char* asText;  // for KG_VT_STRING
    } cases[] = {{"1,234.5", KG_VT_R8, KG_S_OK, 0, 1234.5, nullptr},
                 {" 57 ", KG_VT_I4, KG_S_OK, 0, 57, nullptr},
                 {"2.5", KG_VT_I2, KG_S_OK, 0, 2, nullptr},  // halves to even
                 {"&HFF", KG_VT_I4, KG_S_OK, 0, 255, nullptr},
                 {"1e3", KG_VT_STRING, KG_S_OK, 0, 0, "1e3"},
                 {"12 apples", KG_VT_R8, KG_E_EXCEPTION, 13, 0, nullptr},
                 {"40000", KG_VT_I2, KG_E_EXCEPTION, 6, 0, nullptr},
                 {nullptr, KG_VT_R8, KG_E_EXCEPTION, 94, 0, nullptr},
                 {"1", KG_VT_BOOL, KG_E_INVALIDARG, KG_E_INVALIDARG, 0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "Null");
        Var from, to;
        if (c.text)
            KGVariantSetString(&from.v, c.text);
        else
            from.v.vt = KG_VT_NULL;
        setLong(to.v, -1);
        KGErrorInfo err;
        ASSERT_EQ(KGVariantChangeType(&to.v, &from.v, c.vt, &err), c.status) << describe(err);
        if (c.status != KG_S_OK) {
            EXPECT_EQ(err.number, c.number) << describe(err);
            EXPECT_TRUE(to.v.vt == KG_VT_I4 && to.v.lVal == -1) << "the destination was changed";
            continue;
        }
        ASSERT_EQ(to.v.vt, c.vt);
        if (c.vt == KG_VT_STRING) EXPECT_STREQ(to.v.strVal, c.asText);
        if (c.vt == KG_VT_R8) EXPECT_EQ(to.v.dblVal, c.value);
        if (c.vt == KG_VT_I4) EXPECT_EQ(to.v.lVal, int32_t(c.value));
        if (c.vt == KG_VT_I2) EXPECT_EQ(to.v.iVal, int16_t(c.value));
    }
}

TEST(ErrorInfoTest, LongDescriptionsAreCutAtACharacterBoundary)
{
    // A form file name of many two-byte characters: the description is longer than its buffer.
    std::string name;
    for (int i = 0; i < 700; ++i) name += "\xC3\xA9";  // é
    KGObject* form = nullptr;
    KGErrorInfo err;
    ASSERT_EQ(KGLoadFormFile(("/nonexistent/" + name + ".json").c_str(), &form, &err), KG_E_EXCEPTION);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(err.number, 53);  // file not found, as the test stand's form loader numbers it
    const size_t n = std::strlen(err.description);
    EXPECT_LT(n, sizeof err.description);
    EXPECT_GT(n, 1000u);
    // The text ends on a whole character: not on the first byte of a two-byte one.
    EXPECT_NE(static_cast<unsigned char>(err.description[n - 1]), 0xC3);
}

}  // namespace
