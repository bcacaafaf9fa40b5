// What the test stand offers a host beyond the class: its library objects, made as GraphInitialize
// makes them (to store a chart style before a request, as a host's own settings would), and the
// bundled sample data that the gallery and the demo chart.
#include "capi/Boundary.h"
#include "capi/HostApplication.h"
#include "capi/HostStand.h"
#include "capi/Objects.h"
#include "requests/Services.h"
#include "teststand/SampleData.h"

using namespace kg::capi;

extern "C" {

KG_API int32_t KGCreateHostObject(const char* className, KGObject** out, KGErrorInfo* error)
{
    if (out) *out = nullptr;
    return guarded(error, [&] {
        requirePointer(out, "KGCreateHostObject", "place for the object");
        requirePointer(className, "KGCreateHostObject", "class name");
        checkWindowThread();
        installStandUnlessHostHasOne();
        using kg::host::HostClass;
        for (HostClass c : {HostClass::AppServices, HostClass::JobData, HostClass::HostAux, HostClass::Settings})
            if (kg::equalsNoCase(className, kg::host::hostClassName(c))) {
                *out = exportObject(kg::services().hostObjects->create(c));
                return KG_S_OK;
            }
        throw Failure(KG_E_INVALIDARG, kg::Error::invalidCall(std::string("there is no host class \"") + className +
                                                              "\" (AppServices, JobData, HostAux, Settings)"));
    });
}

KG_API int32_t KGWriteSampleData(const char* folder, double totals[3], KGErrorInfo* error)
{
    return guarded(error, [&] {
        requirePointer(folder, "KGWriteSampleData", "folder");
        const kg::teststand::SampleData sample = kg::teststand::writeSampleData(folder);
        if (totals) {
            totals[0] = sample.totals.quantity;
            totals[1] = sample.totals.value;
            totals[2] = sample.totals.average;
        }
        return KG_S_OK;
    });
}

}  // extern "C"
