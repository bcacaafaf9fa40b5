// cTavixGraph's members as the C surface offers them: names to dispatch ids, and the calls that do
// not fit a member refused before the class runs.

#include "capi/CapiSupport.h"

namespace {

using namespace capi_test;

struct Member {
    const char* name;
    int32_t id;
    uint16_t flags;   // how the member is invoked
    uint32_t argc;    // how many arguments it takes
};

// The members as a host knows them from the C header, written here on their own: the component's
// operation rows, which the C surface and the dispatch both check calls against, must agree.
const Member kMembers[] = {
    {"SourceForm", KG_DISPID_SOURCEFORM, KG_DISPATCH_PROPERTYPUT, 1},
    {"GenerateChart_YearlyRpt1", KG_DISPID_GENERATECHART_YEARLYRPT1, KG_DISPATCH_METHOD, 2},
    {"GenerateChart_YearlyRpt2", KG_DISPID_GENERATECHART_YEARLYRPT2, KG_DISPATCH_METHOD, 2},
    {"GenerateChart_YearlyRpt3", KG_DISPID_GENERATECHART_YEARLYRPT3, KG_DISPATCH_METHOD, 2},
    {"GenerateChart_BookingsReport", KG_DISPID_GENERATECHART_BOOKINGSREPORT, KG_DISPATCH_METHOD, 0},
    {"GenerateChart_SalesDeclaration", KG_DISPID_GENERATECHART_SALESDECLARATION, KG_DISPATCH_METHOD, 0},
    {"GenerateChart_JobStatusReport", KG_DISPID_GENERATECHART_JOBSTATUSREPORT, KG_DISPATCH_METHOD, 0},
    {"GraphInitialize", KG_DISPID_GRAPHINITIALIZE, KG_DISPATCH_METHOD, 0},
    {"GenerateChart_ServCatSumm", KG_DISPID_GENERATECHART_SERVCATSUMM, KG_DISPATCH_METHOD, 0},
    {"GenerateChart_PropGraph1", KG_DISPID_GENERATECHART_PROPGRAPH1, KG_DISPATCH_METHOD, 2},
    {"GenerateChart_PropGraph2", KG_DISPID_GENERATECHART_PROPGRAPH2, KG_DISPATCH_METHOD, 2},
    {"GenerateChart_PropGraph3", KG_DISPID_GENERATECHART_PROPGRAPH3, KG_DISPATCH_METHOD, 2},
    {"GenerateChart_HourlyGraph1", KG_DISPID_GENERATECHART_HOURLYGRAPH1, KG_DISPATCH_METHOD, 2},
    {"GenerateChart_HourlyGraph2", KG_DISPID_GENERATECHART_HOURLYGRAPH2, KG_DISPATCH_METHOD, 2},
    {"GenerateChart_HourlyGraph3", KG_DISPID_GENERATECHART_HOURLYGRAPH3, KG_DISPATCH_METHOD, 2},
};

TEST_F(GraphTest, EveryMemberNameGivesItsDispatchIdInAnyCase)
{
    for (const Member& m : kMembers) {
        for (const std::string& name : {std::string(m.name), withCase(m.name, ::toupper), withCase(m.name, ::tolower)}) {
            int32_t id = 0;
            ASSERT_EQ(KGGetIDOfName(graph.get(), name.c_str(), &id), KG_S_OK) << name;
            EXPECT_EQ(id, m.id) << name;
        }
    }
}

TEST_F(GraphTest, CallsThatDoNotFitAMemberAreRefusedWithADescription)
{
    for (const Member& m : kMembers) {
        std::vector<uint32_t> wrong{m.argc + 1};
        if (m.argc > 0) wrong.push_back(m.argc - 1);
        for (uint32_t argc : wrong) {
            Var args[3];
            for (Var& a : args) setLong(a.v, 1);
            KGErrorInfo err;
            EXPECT_EQ(KGInvoke(graph.get(), m.id, m.flags, &args[0].v, argc, nullptr, &err), KG_E_BADPARAMCOUNT)
                << m.name << " with " << argc;
            EXPECT_EQ(err.number, 450);
            const std::string description = err.description;
            EXPECT_EQ(description.rfind("Wrong number of arguments or invalid property assignment", 0), 0u) << description;
            EXPECT_NE(description.find(m.name), std::string::npos) << description;
        }
        // Invoked as another kind, it is not found.
        const uint16_t other = m.flags == KG_DISPATCH_PROPERTYPUT ? KG_DISPATCH_METHOD : KG_DISPATCH_PROPERTYPUT;
        Var args[2];
        KGErrorInfo err;
        EXPECT_EQ(KGInvoke(graph.get(), m.id, other, &args[0].v, m.argc, nullptr, &err), KG_E_MEMBERNOTFOUND) << m.name;
        EXPECT_EQ(err.number, 438);
        EXPECT_NE(std::string(err.description).find(m.name), std::string::npos) << err.description;
    }
}

// Calls no member takes, refused with the dispatch status and the error it stands for.
TEST_F(GraphTest, RefusedCallFailsWithTheDispatchStatus)
{
    const struct {
        int32_t id;
        uint16_t flags;
        uint16_t vt;  // of the one argument, when argc is 1
        uint32_t argc;
        int32_t status, number;
    } calls[] = {{KG_DISPID_GENERATECHART_HOURLYGRAPH3 + 1, KG_DISPATCH_METHOD, KG_VT_EMPTY, 0, KG_E_MEMBERNOTFOUND, 438},
                 {0, KG_DISPATCH_METHOD, KG_VT_EMPTY, 0, KG_E_MEMBERNOTFOUND, 438},  // the standard id zero
                 {KG_DISPID_SOURCEFORM, KG_DISPATCH_PROPERTYPUT, 77, 1, KG_E_BADVARTYPE, 458},
                 {KG_DISPID_SOURCEFORM, KG_DISPATCH_PROPERTYPUT, KG_VT_I4, 1, KG_E_EXCEPTION, 13}};
    for (const auto& c : calls) {
        KGVariant arg;
        KGVariantInit(&arg);
        arg.vt = c.vt;
        arg.lVal = 0;
        KGErrorInfo err;
        EXPECT_EQ(KGInvoke(graph.get(), c.id, c.flags, &arg, c.argc, nullptr, &err), c.status) << c.id << " " << c.vt;
        EXPECT_EQ(err.number, c.number);
        EXPECT_NE(err.description[0], '\0');
        KGVariantInit(&arg);  // a bad vt is nothing KGVariantClear could free
    }
}

TEST_F(GraphTest, InvokeByNameFindsTheMemberInAnyCase)
{
    KGErrorInfo err;
    EXPECT_EQ(KGInvokeByName(graph.get(), "graphINITIALIZE", KG_DISPATCH_METHOD, nullptr, 0, nullptr, &err), KG_S_OK)
        << err.description;
    EXPECT_EQ(KGInvokeByName(graph.get(), "GraphInitialise", KG_DISPATCH_METHOD, nullptr, 0, nullptr, &err),
              KG_E_UNKNOWNNAME);
    EXPECT_EQ(err.number, 438);
    EXPECT_NE(std::string(err.description).find("GraphInitialise"), std::string::npos) << err.description;
}

TEST_F(GraphTest, NullPointersAreRefused)
{
    EXPECT_EQ(DllGetClassObject(&KG_CLSID_cTavixGraph, nullptr, nullptr), KG_E_POINTER);
    int32_t id = 0;
    KGErrorInfo err;
    EXPECT_EQ(KGGetIDOfName(nullptr, "GraphInitialize", &id), KG_E_POINTER);
    EXPECT_EQ(KGGetIDOfName(graph.get(), nullptr, &id), KG_E_POINTER);
    EXPECT_EQ(KGGetIDOfName(graph.get(), "GraphInitialize", nullptr), KG_E_POINTER);
    EXPECT_EQ(KGInvoke(nullptr, KG_DISPID_GRAPHINITIALIZE, KG_DISPATCH_METHOD, nullptr, 0, nullptr, &err), KG_E_POINTER);
    EXPECT_EQ(KGInvoke(graph.get(), KG_DISPID_SOURCEFORM, KG_DISPATCH_PROPERTYPUT, nullptr, 1, nullptr, &err),
              KG_E_POINTER);
}

}  // namespace
