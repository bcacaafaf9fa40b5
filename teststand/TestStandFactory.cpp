// The test stand's factory, and goHostAux, which only has to exist.
#include "teststand/StandObject.h"
#include "teststand/HostLibraryObjects.h"
#include "teststand/JobServer.h"

namespace kg::teststand {

namespace {

class HostAuxObject final : public StandObject {
public:
    explicit HostAuxObject(FaultPlanRef faults) : StandObject("HostAux", "HostAux", {}, std::move(faults)) {}

protected:
    Variant run(DispId, Args&) override { return {}; }
};

}  // namespace

Ref<Object> StandFactory::create(host::HostClass cls)
{
    if (config.faults) config.faults->check("Factory", host::hostClassName(cls));
    switch (cls) {
    case host::HostClass::AppServices: return makeAppServices(config);
    case host::HostClass::JobData:
        return namesJobServer(config.jobsDatabase) ? makeServerJobData(config) : makeJobData(config);
    case host::HostClass::HostAux: return makeHostAux(config);
    case host::HostClass::Settings: return makeSettings(config);
    }
    throw Error::invalidCall("no host class has the code " + std::to_string(static_cast<int>(cls)));
}

Ref<StandFactory> makeFactory(Config cfg) { return makeRef<StandFactory>(std::move(cfg)); }

Ref<Object> makeHostAux(const Config& cfg) { return makeRef<HostAuxObject>(cfg.faults); }

}  // namespace kg::teststand
