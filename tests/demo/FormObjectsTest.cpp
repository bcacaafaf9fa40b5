// The source form as the component reaches it: members by name without regard to case, the
// values of grids, pickers and the field list, and the errors a host raises for a bad call.
#include <QComboBox>
#include <QDateEdit>
#include <QTableWidget>
#include <variant>

#include "DemoSupport.h"
#include "apps/demo/FormObjects.h"
#include "apps/demo/ReportForm.h"

namespace {

using namespace demo_test;
using kg::demo::ComponentApi;
using kg::demo::ComponentLibrary;

// The library is static, so the first call opens it and later calls reuse it; a failed open is
// recorded as a test failure with its reason, and each later call tries again while it is still
// closed.
const ComponentApi& api()
{
    static ComponentLibrary library;
    if (!library.isOpen()) {
        std::string why;
        if (!library.open(componentLibrary().toStdString(), why)) ADD_FAILURE() << why;
    }
    return library.api();
}

// The rows of kPaths read these values, so a change here changes their expected texts: grid1 has 3
// rows and 4 columns, gridsettings1 has a blank second caption row, and toDate is the day the
// DateBeforeTheEpoch row reads as -1.
kg::demo::ReportData sampleReport()
{
    kg::demo::ReportData d;
    d.grids["grid1"].cells = {{"Agent", "Jan", "Feb", "Total"}, {"A", "12", "", "12"}, {"B", "n/a", "1.5", "1.5"}};
    d.grids["grid2"].cells = {{"Agent", "Jan"}, {"A", "3"}};
    d.grids["grid3"].cells = {{"Agent", "Jan"}};
    d.grids["gridsettings1"].fixedRows = 2;
    d.grids["gridsettings1"].cells = {{"Quote Type", "Qty"}, {"", ""}, {"Retail", "-4.25"}};
    d.fromDate = QDate(2026, 1, 1);
    d.toDate = QDate(1899, 12, 29);
    d.fields = {"Unconfirmed", "Unscheduled"};
    return d;
}

// One step of a late-bound path: a member and its arguments (whole numbers, or texts).
struct Step {
    const char* member;
    // An int32_t is passed as I4, a double as R8, and a text as a string variant.
    std::vector<std::variant<int32_t, double, const char*>> args;
};

struct PathCase {
    const char* name;
    std::vector<Step> path;
    std::string expected;  // "I4 3", "R8 -4.25", "DATE -1", "STRING Feb", "NULL", "Error 9", or the status
};

// Follows the path from the form, as the component does: GetIDOfName, then Invoke as method or
// property get, each object handed on to the next step.
struct Reached {
    // The status of the last GetIDOfName or Invoke, so a failed step keeps the code it failed
    // with.
    int32_t status = KG_S_OK;
    KGVariant value;
    // Filled by Invoke; shown reads its number only when the status is KG_E_EXCEPTION.
    KGErrorInfo error{};
};

Reached follow(KGObject* form, const std::vector<Step>& path)
{
    Reached r;
    api().VariantInit(&r.value);
    api().VariantSetObject(&r.value, form);
    for (const Step& step : path) {
        // A step needs an object from the step before; otherwise the walk stops with KG_E_FAIL and
        // hands back the value as it is.
        if (r.value.vt != KG_VT_OBJECT || !r.value.objVal) return {KG_E_FAIL, r.value, {}};
        KGObject* object = r.value.objVal;
        // r.value holds the only reference this walk has to the object, and it is cleared before
        // Invoke; the extra reference keeps the object alive through the call until the Release
        // below.
        object->vtbl->AddRef(object);
        int32_t id = 0;
        r.status = object->vtbl->GetIDOfName(object, step.member, &id);
        if (KG_SUCCEEDED(r.status)) {
            std::vector<KGVariant> args(step.args.size());
            for (size_t i = 0; i < args.size(); ++i) {
                api().VariantInit(&args[i]);
                if (auto* n = std::get_if<int32_t>(&step.args[i])) {
                    args[i].vt = KG_VT_I4;
                    args[i].lVal = *n;
                } else if (auto* d = std::get_if<double>(&step.args[i])) {
                    args[i].vt = KG_VT_R8;
                    args[i].dblVal = *d;
                } else {
                    api().VariantSetString(&args[i], std::get<const char*>(step.args[i]));
                }
            }
            // Clearing the value here releases the previous step's object and frees any old string
            // before Invoke writes its result.
            api().VariantClear(&r.value);
            r.status = object->vtbl->Invoke(object, id, KG_DISPATCH_METHOD | KG_DISPATCH_PROPERTYGET, args.data(),
                                            uint32_t(args.size()), &r.value, &r.error);
            // Each argument is cleared after the call, which frees the strings VariantSetString
            // made.
            for (KGVariant& a : args) api().VariantClear(&a);
        }
        object->vtbl->Release(object);
        // On a failed lookup or call the walk stops, so r.status and r.error describe that step.
        if (KG_FAILED(r.status)) return r;
    }
    return r;
}

// What a path gave, written as the rows expect it.
std::string shown(Reached& r)
{
    std::string text;
    // The exception check comes first, so a host error shows as its number (e.g. "Error 9") and
    // not as the raw status. DATE and R8 both go through QString::number, so -1.0 prints as "-1".
    if (r.status == KG_E_EXCEPTION) text = "Error " + std::to_string(r.error.number);
    else if (KG_FAILED(r.status)) text = std::to_string(r.status);
    else if (r.value.vt == KG_VT_I4) text = "I4 " + std::to_string(r.value.lVal);
    else if (r.value.vt == KG_VT_R8 || r.value.vt == KG_VT_DATE)
        text = (r.value.vt == KG_VT_R8 ? "R8 " : "DATE ") + QString::number(r.value.dblVal).toStdString();
    else if (r.value.vt == KG_VT_STRING) text = std::string("STRING ") + r.value.strVal;
    else text = r.value.vt == KG_VT_NULL ? "NULL" : "vt " + std::to_string(r.value.vt);
    // The value is cleared here, so each Reached is shown once.
    api().VariantClear(&r.value);
    return text;
}

// Each test gets a freshly filled screen and its own form object over it, released in TearDown.
class FormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen.fill(sampleReport());
        form = kg::demo::makeSourceForm(api(), &screen);
    }
    void TearDown() override { api().Release(form); }

    kg::demo::ReportForm screen;
    KGObject* form = nullptr;
};

// Failures that are not host errors are written by shown as the decimal status, so these rows
// compare against the same text.
const std::string kTypeMismatch = std::to_string(KG_E_TYPEMISMATCH), kBadCount = std::to_string(KG_E_BADPARAMCOUNT),
                  kUnknown = std::to_string(KG_E_UNKNOWNNAME);
// HalfIndexGoesToEven: 0.5 rounds to 0 and 1.5 to 2, giving row 0, column 2, "Feb". IndexAsText:
// "1","1" reads row 1, column 1, "12". RowPastTheEnd asks for row 3 of grid1, whose rows are 0 to
// 2. cboFields takes an element index; element 1 holds the two fields, so List(2) is past its end.
const PathCase kPaths[] = {
    {"NamesIgnoreCase", {{"GRID1", {}}, {"ROWS", {}}}, "I4 3"},
    {"FixedRowsAsTheFormFileSays", {{"gridsettings1", {}}, {"fixedrows", {}}}, "I4 2"},
    {"Cols", {{"grid1", {}}, {"cols", {}}}, "I4 4"},
    {"HalfIndexGoesToEven", {{"grid1", {}}, {"textmatrix", {0.5, 1.5}}}, "STRING Feb"},
    {"IndexAsText", {{"grid1", {}}, {"textmatrix", {"1", "1"}}}, "STRING 12"},
    {"ValueIsANumber", {{"gridsettings1", {}}, {"GetValueFromCell", {2, 1}}}, "R8 -4.25"},
    {"EmptyValueIsNull", {{"grid1", {}}, {"GetValueFromCell", {1, 2}}}, "NULL"},
    {"TextValueStaysText", {{"grid1", {}}, {"GetValueFromCell", {2, 1}}}, "STRING n/a"},
    {"RowPastTheEnd", {{"grid1", {}}, {"textmatrix", {3, 0}}}, "Error 9"},
    {"IndexNotANumber", {{"grid1", {}}, {"textmatrix", {"first", 0}}}, kTypeMismatch},
    {"CellWithoutColumn", {{"grid1", {}}, {"textmatrix", {1}}}, kBadCount},
    {"UnknownFormMember", {{"grid4", {}}}, kUnknown},
    {"DateBeforeTheEpoch", {{"dtpToDate", {}}, {"value", {}}}, "DATE -1"},
    {"FieldCount", {{"cboFields", {1}}, {"ListCount", {}}}, "I4 2"},
    {"FieldText", {{"CBOFIELDS", {1}}, {"List", {1}}}, "STRING Unscheduled"},
    {"FieldPastTheEnd", {{"cboFields", {1}}, {"List", {2}}}, "Error 381"},
    {"OtherControlArrayElement", {{"cboFields", {0}}}, "Error 340"},
};

TEST_F(FormFixture, MembersAnswerAsTheHostsControlsDo)
{
    for (const PathCase& c : kPaths) {
        Reached r = follow(form, c.path);
        EXPECT_EQ(shown(r), c.expected) << c.name << ": " << r.error.description;
    }
}

// --- Lifetime ---------------------------------------------------------------------------------

TEST(FormObjectLifetimeTest, AGridWhoseTableIsGoneRaisesObjectUnloaded)
{
    auto* screen = new kg::demo::ReportForm;
    screen->fill(sampleReport());
    KGObject* form = kg::demo::makeSourceForm(api(), screen);
    Reached grid = follow(form, {{"grid1", {}}});
    ASSERT_EQ(grid.value.vt, KG_VT_OBJECT);
    // The form and the grid object obtained from it are both still held after the screen they read
    // is deleted.
    delete screen;

    Reached rows = follow(grid.value.objVal, {{"Rows", {}}});
    EXPECT_EQ(rows.status, KG_E_EXCEPTION);
    EXPECT_EQ(rows.error.number, 364) << rows.error.description;
    Reached again = follow(form, {{"grid1", {}}});
    EXPECT_EQ(again.error.number, 364) << again.error.description;
    // The variants hold references to the grid object, so they are cleared before the form is
    // released.
    for (Reached* r : {&grid, &rows, &again}) api().VariantClear(&r->value);
    api().Release(form);
}

}  // namespace
