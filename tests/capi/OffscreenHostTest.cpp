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
