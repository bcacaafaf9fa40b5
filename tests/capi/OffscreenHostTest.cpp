// What a host without a screen hears back: prompts no one can answer end the request with their
// text, the form file names its own jobs database, and every entry point keeps its own last error.
#include <functional>
#include <thread>
#include <unistd.h>

#include "capi/CapiSupport.h"

namespace {

using namespace capi_test;

const std::string kSampleForm = std::string(KG_TEST_DATA) + "/host/form_sample.json";

// The next failure's error, or "(none)" after a success.
std::string lastError(int32_t* number = nullptr)
{
    KGErrorInfo info;
    const bool kept = KGGetLastError(&info) == KG_S_OK;
    if (number) *number = kept ? info.number : 0;
    return kept ? info.description : "(none)";
}

struct EntryCase {
    const char* name;
    std::function<int32_t()> call;
    int32_t status;
};

TEST_F(GraphTest, EveryEntryPointKeepsItsOwnLastError)
{
    KGVariant v;
    KGVariantInit(&v);
    KGArray* array = KGArrayCreate(0, 1, 0, 1);
    int32_t id = 0;
    const EntryCase cases[] = {
        {"progIdNull", [] { return KGCreateInstanceByProgID(nullptr, nullptr); }, KG_E_POINTER},
        {"nameNull", [&] { return KGGetIDOfName(graph.get(), nullptr, &id); }, KG_E_POINTER},
        {"invokeNull", [] { return KGInvoke(nullptr, 0, KG_DISPATCH_METHOD, nullptr, 0, nullptr, nullptr); }, KG_E_POINTER},
        {"variantNull", [] { return KGVariantSetString(nullptr, "x"); }, KG_E_POINTER},
        {"outsideArray", [&] { return KGArrayGet(array, 5, 0, &v); }, KG_E_BADINDEX},
        {"requestFails", [&] { return KGInvokeByName(graph.get(), "GenerateChart_JobStatusReport", KG_DISPATCH_METHOD,
                                                     nullptr, 0, nullptr, nullptr); }, KG_E_EXCEPTION},
        {"variantSet", [&] { return KGVariantSetString(&v, "x"); }, KG_S_OK},
        {"unloadQuery", [] { return DllCanUnloadNow(); }, KG_S_FALSE},
    };
    for (const EntryCase& c : cases) {
        KGSetHostOption("no such option", "");  // an earlier failure that must not show through
        int32_t number = 0;
        EXPECT_EQ(c.call(), c.status) << c.name;
        const std::string why = lastError(&number);
        if (KG_FAILED(c.status)) {
            EXPECT_TRUE(number == c.status || c.status == KG_E_EXCEPTION) << c.name << ": " << number;
            EXPECT_EQ(why.find("no such option"), std::string::npos) << c.name << ": " << why;
            EXPECT_FALSE(why.empty()) << c.name;
        } else {
            EXPECT_EQ(why, "(none)") << c.name;
        }
    }
    KGVariantClear(&v);
    KGArrayDestroy(array);

    KGErrorInfo err;
    err.number = 12345;
    EXPECT_EQ(KGLoadFormFile(kSampleForm.c_str(), nullptr, &err), KG_E_POINTER);
    EXPECT_EQ(err.number, KG_E_POINTER) << "the error info is filled, not left as it was";
}

// A name looked up from another thread fails for that reason, not as an unknown name.
TEST_F(GraphTest, NameLookupPassesItsTrueReasonOn)
{
    KGErrorInfo err;
    int32_t status = 0;
    std::thread([&] {
        status = KGInvokeByName(graph.get(), "GenerateChart_HourlyGraph1", KG_DISPATCH_METHOD, nullptr, 0, nullptr, &err);
    }).join();
    EXPECT_EQ(status, KG_E_WRONGTHREAD);
    EXPECT_EQ(err.number, KG_E_WRONGTHREAD);
    EXPECT_NE(std::string(err.description).find("another thread"), std::string::npos) << err.description;
    EXPECT_EQ(KGInvokeByName(graph.get(), "NoSuchMember", KG_DISPATCH_METHOD, nullptr, 0, nullptr, &err),
              KG_E_UNKNOWNNAME);
    EXPECT_EQ(err.number, 438) << err.description;
}

struct PromptCase {
    const char* name;
    int32_t request;
    const char* choice;       // the host option; nullptr: none
    const char* jobsOption;   // the host option jobsDatabase; nullptr: none (the form's)
    int32_t number;           // 0: drawn
    const char* says;         // what the description must contain
};

class Unattended : public GraphTest, public ::testing::WithParamInterface<PromptCase> {
protected:
    void TearDown() override
    {
        for (const char* option : {"unattended", "choice", "jobsDatabase"}) KGSetHostOption(option, nullptr);
        GraphTest::TearDown();
    }
};

TEST_P(Unattended, PromptsNeverWait)
{
    const PromptCase& c = GetParam();
    ASSERT_EQ(KGSetHostOption("unattended", "1"), KG_S_OK);
    ASSERT_EQ(KGSetHostOption("choice", c.choice), KG_S_OK);
    ASSERT_EQ(KGSetHostOption("jobsDatabase", c.jobsOption ? (dir / c.jobsOption).c_str() : nullptr), KG_S_OK);
    ObjectRef form;
    KGErrorInfo err;
    ASSERT_EQ(KGLoadFormFile(kSampleForm.c_str(), form.out(), &err), KG_S_OK) << describe(err);
    ASSERT_EQ(putSourceForm(graph.get(), form.get(), &err), KG_S_OK) << describe(err);
    Var args[2];
    setLong(args[0].v, 2);  // and vTotal Empty: no data
    const bool grid = c.request == KG_DISPID_GENERATECHART_HOURLYGRAPH1;
    const int32_t status = request(c.request, grid ? &args[0].v : nullptr, grid ? 2 : 0, &err);
    EXPECT_EQ(status, c.number ? KG_E_EXCEPTION : KG_S_OK) << describe(err);
    EXPECT_EQ(err.number, c.number) << describe(err);
    EXPECT_NE(std::string(err.description).find(c.says), std::string::npos) << describe(err);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Unattended,
    ::testing::Values(
        PromptCase{"noData", KG_DISPID_GENERATECHART_HOURLYGRAPH1, nullptr, nullptr, KG_E_UNANSWERED,
                   "\"There is no data to work with\""},
        PromptCase{"noChoice", KG_DISPID_GENERATECHART_BOOKINGSREPORT, nullptr, nullptr, KG_E_UNANSWERED, "\"choice\""},
        PromptCase{"choice", KG_DISPID_GENERATECHART_SERVCATSUMM, "1", nullptr, 0, ""},
        PromptCase{"cancelled", KG_DISPID_GENERATECHART_BOOKINGSREPORT, "-99", nullptr, 0, ""},
        PromptCase{"formsJobs", KG_DISPID_GENERATECHART_JOBSTATUSREPORT, nullptr, nullptr, 53, "data/host/jobs.db"},
        PromptCase{"optionsJobs", KG_DISPID_GENERATECHART_JOBSTATUSREPORT, nullptr, "other.db", 53, "/other.db"}),
    [](const auto& info) { return std::string(info.param.name); });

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
    const int32_t status = KGCreateInstanceByProgID(KG_PROGID, made.out());
    fs::current_path(was);
    EXPECT_EQ(status, KG_E_MODNOTFOUND);
    EXPECT_NE(lastError().find("\"sub/libkarstgraph.so\" is not an absolute path"), std::string::npos);
}

}  // namespace
