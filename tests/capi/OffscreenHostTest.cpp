// What a host without a screen hears back: prompts no one can answer end the request with their
// text, and every entry point keeps its own last error (one of each kind of status here). (The hosts in hosts/ run every request
// offscreen, the job status from the form file alone, and look a name up from another thread.)
#include <functional>

#include "capi/CapiSupport.h"

namespace {

using namespace capi_test;

const std::string kSampleForm = std::string(KG_TEST_DATA) + "/host/form_sample.json";

TEST_F(GraphTest, EveryEntryPointKeepsItsOwnLastError)
{
    Var v;
    KGArray* array = KGArrayCreate(0, 1, 0, 1);
    const std::pair<std::function<int32_t()>, int32_t> cases[] = {
        {[] { return KGCreateInstanceByProgID(nullptr, nullptr); }, KG_E_POINTER},
        {[&] { return KGArrayGet(array, 5, 0, &v.v); }, KG_E_BADINDEX},
        {[&] { return KGInvokeByName(graph.get(), "GraphInitialize", KG_DISPATCH_METHOD, nullptr, 0, nullptr, nullptr); },
         KG_S_OK},
        {[] { return DllCanUnloadNow(); }, KG_S_FALSE}};
    for (const auto& [call, status] : cases) {
        KGSetHostOption("no such option", "");  // an earlier failure that must not show through
        EXPECT_EQ(call(), status);
        KGErrorInfo info;
        EXPECT_EQ(KGGetLastError(&info), KG_FAILED(status) ? KG_S_OK : KG_S_FALSE) << info.description;
        EXPECT_EQ(info.number, KG_FAILED(status) ? status : 0) << info.description;
    }
    KGArrayDestroy(array);
    KGErrorInfo err;
    err.number = 12345;
    EXPECT_EQ(KGLoadFormFile(kSampleForm.c_str(), nullptr, &err), KG_E_POINTER);
    EXPECT_EQ(err.number, KG_E_POINTER) << "the error info is filled, not left as it was";
}

// A NULL for a required pointer fails as KG_E_POINTER, and the error (kept for KGGetLastError too)
// names the entry point that was called and the argument it lacked.
TEST_F(GraphTest, ARequiredNullNamesItsEntryPointAndArgument)
{
    Var v;
    int32_t count = 0;
    KGRegistration registration;
    const std::pair<std::function<int32_t(KGErrorInfo*)>, std::string> cases[] = {
        {[](KGErrorInfo* e) { return KGExportChart(nullptr, 0, 0, e); }, "KGExportChart was given no file"},
        {[](KGErrorInfo* e) { return KGExportChartScaled(nullptr, 0, 0, 2, e); }, "KGExportChartScaled was given no file"},
        {[](KGErrorInfo* e) { return KGPrintChartToFile(nullptr, "A4", e); }, "KGPrintChartToFile was given no file"},
        {[&](KGErrorInfo* e) { return KGGetDefaultSeriesCount(nullptr, KG_DISPID_GENERATECHART_HOURLYGRAPH1, &count, e); },
         "KGGetDefaultSeriesCount was given no form"},
        {[&](KGErrorInfo* e) { return KGVariantChangeType(&v.v, nullptr, KG_VT_I4, e); }, "KGVariantChangeType was given no source"},
        {[](KGErrorInfo* e) { return KGCreateHostObject("Settings", nullptr, e); }, "KGCreateHostObject was given no place"},
        {[](KGErrorInfo* e) { return KGWriteSampleData(nullptr, nullptr, e); }, "KGWriteSampleData was given no folder"},
        {[](KGErrorInfo* e) { return KGRegisterServerIn(nullptr, nullptr, e); }, "KGRegisterServerIn was given no library"},
        {[&](KGErrorInfo* e) { return KGFindRegistration(nullptr, nullptr, &registration, e); },
         "KGFindRegistration was given no programmatic name"},
        {[](KGErrorInfo* e) { return KGWriteFile(nullptr, "x", 1, e); }, "KGWriteFile was given no file"},
        {[](KGErrorInfo*) { return KGGetMemberInfo(0, nullptr); }, "KGGetMemberInfo was given no place"},
        {[](KGErrorInfo*) { return KGGetRegistryFile(0, nullptr, 100); }, "KGGetRegistryFile was given no place"}};
    for (const auto& [call, says] : cases) {
        KGErrorInfo err;
        EXPECT_EQ(call(&err), KG_E_POINTER) << says;
        KGErrorInfo last;
        ASSERT_EQ(KGGetLastError(&last), KG_S_OK) << says;
        EXPECT_EQ(last.number, KG_E_POINTER) << says;
        EXPECT_EQ(std::string(last.description).rfind(says, 0), 0u) << last.description;
    }
}

// With the host option "unattended" a Qt host's own offscreen application hears the message as an
// error too; the host option jobsDatabase still wins over the form file's.
TEST_F(GraphTest, UnattendedMessageEndsTheRequestAndTheJobsOptionWins)
{
    ASSERT_EQ(KGSetHostOption("unattended", "1"), KG_S_OK);
    ASSERT_EQ(KGSetHostOption("jobsDatabase", (dir / "other.db").c_str()), KG_S_OK);
    ObjectRef form;
    KGErrorInfo err;
    ASSERT_EQ(KGLoadFormFile(kSampleForm.c_str(), form.out(), &err), KG_S_OK) << describe(err);
    ASSERT_EQ(putSourceForm(graph.get(), form.get(), &err), KG_S_OK) << describe(err);
    Var args[2];
    setLong(args[0].v, 2);  // and vTotal Empty: no data
    const std::pair<int32_t, std::string> cases[] = {
        {KG_DISPID_GENERATECHART_HOURLYGRAPH1, "\"There is no data to work with\""},
        {KG_DISPID_GENERATECHART_JOBSTATUSREPORT, (dir / "other.db\" does not exist").string()}};
    for (const auto& [id, says] : cases) {
        EXPECT_EQ(request(id, &args[0].v, id == KG_DISPID_GENERATECHART_HOURLYGRAPH1 ? 2 : 0, &err), KG_E_EXCEPTION);
        EXPECT_NE(std::string(err.description).find(says), std::string::npos) << describe(err);
    }
    EXPECT_EQ(KGSetHostOption("unattended", nullptr) | KGSetHostOption("jobsDatabase", nullptr), KG_S_OK);
}

// A registration that names its library by a relative path is refused, even with one planted there.
TEST_F(CapiTest, RelativeLibraryPathIsRefused)
{
    fs::create_directories(dir / "sub");
    fs::copy_file(std::string(KG_BUILD_DIR) + "/lib/libkarstgraph.so", dir / "sub" / "libkarstgraph.so");
    writeRegistry("[CLSID\\" + guidText(KG_CLSID_cTavixGraph) + "]\nInprocServer=sub/libkarstgraph.so\n\n[ProgID\\" +
                  KG_PROGID + "]\nCLSID=" + guidText(KG_CLSID_cTavixGraph) + "\n");
    const fs::path was = fs::current_path();
    fs::current_path(dir);
    ObjectRef made;
    EXPECT_EQ(KGCreateInstanceByProgID(KG_PROGID, made.out()), KG_E_MODNOTFOUND);
    fs::current_path(was);
    EXPECT_NE(lastErrorDescription().find("\"sub/libkarstgraph.so\" is not an absolute path"), std::string::npos);
}

}  // namespace
