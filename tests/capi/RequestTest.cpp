// cTavixGraph driven as a host drives it, through the C entry points and the dispatch ids only:
// SourceForm and the grid requests, with the test stand's form files and with a
// form the host made itself.
#include <algorithm>

#include "capi/CapiSupport.h"
#include "capi/HostForm.h"

namespace {

using namespace capi_test;

constexpr int32_t kHostError = static_cast<int32_t>(0x80040000u);

// --- Requests on a form file -------------------------------------------------------------------

// The series count and the total as a host may type them: 2 as I2, 57 as text.
TEST_F(GraphTest, RequestOnAFormFileTakesTheArgumentsAsTyped)
{
    ObjectRef form;
    KGErrorInfo err;
    ASSERT_EQ(KGLoadFormFile(dataFile("grid1.json").c_str(), form.out(), &err), KG_S_OK) << describe(err);
    ASSERT_EQ(putSourceForm(graph.get(), form.get(), &err), KG_S_OK) << describe(err);
    Var args[2];
    args[0].v.vt = KG_VT_I2;
    args[0].v.iVal = 2;
    KGVariantSetString(&args[1].v, "57");
    EXPECT_EQ(request(KG_DISPID_GENERATECHART_YEARLYRPT1, &args[0].v, 2, &err), KG_S_OK) << describe(err);
}

// The host option "fail" reaches the form file's grid: the planned call fails the request with the
// injected error, counted from when the plan was set; "" forgets the plan.
TEST_F(GraphTest, PlannedFailureOfTheFormFilesGridEndsTheRequest)
{
    ObjectRef form;
    KGErrorInfo err;
    ASSERT_EQ(KGLoadFormFile(dataFile("grid1.json").c_str(), form.out(), &err), KG_S_OK) << describe(err);
    ASSERT_EQ(putSourceForm(graph.get(), form.get(), &err), KG_S_OK) << describe(err);
    Var args[2];
    setLong(args[0].v, 2);
    setDouble(args[1].v, 57);
    const struct {
        const char* plan;
        int32_t status;
        const char* says;
    } cases[] = {{"Grid.textmatrix:3", KG_E_EXCEPTION, "Injected failure of Grid.textmatrix (call 3)"},
                 {"", KG_S_OK, ""}};
    for (const auto& c : cases) {
        ASSERT_EQ(KGSetHostOption("fail", c.plan), KG_S_OK) << lastErrorDescription();
        EXPECT_EQ(request(KG_DISPID_GENERATECHART_YEARLYRPT1, &args[0].v, 2, &err), c.status) << describe(err);
        EXPECT_NE(std::string(err.description).find(c.says), std::string::npos) << describe(err);
    }
}

// --- Requests on a form the host made ------------------------------------------------------------

// grid1 of the host's form: a caption row and two agents over twelve months and a total.
const char* const kCells[] = {
    "",        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Total",
    "Agent A", "3",   "5",   "2",   "7",   "4",   "6",   "8",   "1",   "0",   "5",   "9",   "7",   "57",
    "Agent B", "1",   "0",   "4",   "2",   "3",   "3",   "5",   "6",   "2",   "1",   "0",   "4",   "31",
};

// A request on the host's form reads the grid; a failure with a number of the host's own reaches
// the caller as the host reported it, any other ends the request with its error.
TEST_F(GraphTest, RequestOnTheHostsFormReadsTheGridOrFailsWithTheHostsError)
{
    const struct {
        HostFailure failure;
        int32_t number;        // the error the request ends with, when the failure has no number
        const char* mentions;  // and a part of its description
    } cases[] = {{{}, 0, ""},
                 {{"textmatrix", KG_E_EXCEPTION, kHostError + 30, "Cell (1, 1) cannot be read"}, 0, ""},
                 {{"Rows", KG_E_MEMBERNOTFOUND, 0, ""}, 438, "grid1.Rows"},
                 {{"cols", KG_E_TYPEMISMATCH, 0, ""}, 13, "grid1.cols"},
                 {{"textmatrix", KG_E_FAIL, 0, ""}, KG_E_FAIL, "Automation error"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure.member ? c.failure.member : "no failure");
        HostLog log;
        KGErrorInfo err;
        {
            ObjectRef form(makeHostForm(log, 3, 1, 14, kCells, c.failure));
            ASSERT_EQ(putSourceForm(graph.get(), form.get(), &err), KG_S_OK) << describe(err);
        }
        EXPECT_EQ(log.alive, 2) << "the component holds the form, the form its grid";
        Var args[2];
        setLong(args[0].v, 2);
        setDouble(args[1].v, 57);
        ASSERT_EQ(request(KG_DISPID_GENERATECHART_HOURLYGRAPH1, &args[0].v, 2, &err),
                  c.failure.member ? KG_E_EXCEPTION : KG_S_OK) << describe(err);
        if (!c.failure.member) {
            // Every cell of the data rows and the captions of the twelve points were read.
            for (const char* cell : {"textmatrix(1,0)", "textmatrix(0,12)", "textmatrix(1,1)", "textmatrix(2,12)"})
                EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), cell), log.calls.end()) << cell;
        } else if (c.failure.number != 0) {
            EXPECT_EQ(err.number, c.failure.number) << describe(err);
            EXPECT_STREQ(err.description, c.failure.description);
            EXPECT_STREQ(err.source, "TavixHost");
        } else {
            EXPECT_EQ(err.number, c.number) << describe(err);
            EXPECT_NE(std::string(err.description).find(c.mentions), std::string::npos) << err.description;
        }
        ASSERT_EQ(putSourceForm(graph.get(), nullptr, &err), KG_S_OK) << describe(err);
        EXPECT_EQ(log.alive, 0) << "the component kept a host object";
    }
}

// --- Host options ---------------------------------------------------------------

TEST_F(CapiTest, HostOptionsOfKnownKeysOnly)
{
    const struct {
        const char *key, *value;
        int32_t status;
    } options[] = {{"settingsOwner", "Tavix Test", KG_S_OK},   {"eventLogFile", "", KG_S_OK},
                   {"eventLogToStderr", "yes", KG_S_OK},       {"eventLogToStderr", "0", KG_S_OK},
                   {"eventLogToStderr", "maybe", KG_E_INVALIDARG}, {"printerName", "x", KG_E_INVALIDARG},
                   {"fail", "Grid.textmatrix:2", KG_S_OK},     {"fail", "Grid.textmatrx:2", KG_E_INVALIDARG},
                   {"fail", "Grid.textmatrix:0", KG_E_INVALIDARG}, {"fail", "textmatrix:2", KG_E_INVALIDARG},
                   {"fail", "Grid.textmatrix", KG_E_INVALIDARG},
                   {nullptr, "x", KG_E_POINTER}};
    for (const auto& c : options) {
        EXPECT_EQ(KGSetHostOption(c.key, c.value), c.status) << (c.key ? c.key : "no key") << " " << c.value;
        KGErrorInfo info;
        EXPECT_EQ(KGGetLastError(&info), KG_FAILED(c.status) ? KG_S_OK : KG_S_FALSE) << info.description;
        if (c.status == KG_S_OK) KGSetHostOption(c.key, nullptr);  // back to the default
    }
}

// The series count of a host's own grid is its rows below the fixed ones; a grid that says it has
// fewer rows than fixed rows has no such count, and the error names the grid and both numbers.
TEST_F(CapiTest, DefaultSeriesCountOfAHostGrid)
{
    const struct {
        int32_t rows, fixedRows;
        int32_t status, count;
    } cases[] = {{3, 1, KG_S_OK, 2}, {1, 1, KG_S_OK, 0}, {1, 3, KG_E_EXCEPTION, 0}};
    for (const auto& c : cases) {
        HostLog log;
        ObjectRef form(makeHostForm(log, c.rows, c.fixedRows, 14, nullptr));
        int32_t count = -99;
        KGErrorInfo err;
        EXPECT_EQ(KGGetDefaultSeriesCount(form.get(), KG_DISPID_GENERATECHART_HOURLYGRAPH1, &count, &err), c.status)
            << c.rows << " rows, " << c.fixedRows << " fixed: " << describe(err) << ", count " << count;
        EXPECT_EQ(count, c.count);
        if (c.status != KG_S_OK)
            EXPECT_NE(std::string(err.description).find("grid1 has 1 rows and 3 fixed rows"), std::string::npos)
                << describe(err);
    }
}

}  // namespace
