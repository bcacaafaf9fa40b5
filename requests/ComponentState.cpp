/*
 * Fills and empties the component's shared state. GraphInitialize creates the host objects, the
 * chart object and the chart window through the installed services. releaseSharedObjects sets them
 * back to Nothing or null. The accessors fail with Error 91 while their object is missing.
 * componentState() hands out whichever state InUse marks as current, and the builders reach that
 * state through Context.
 */
#include "requests/ComponentState.h"

#include "core/Error.h"
#include "host/HostObjects.h"
#include "requests/HostOptions.h"
#include "requests/Services.h"
#include "requests/modMain.h"

namespace kg {

ComponentState::~ComponentState() { releaseSharedObjects(); }

void ComponentState::GraphInitialize()
{
    // Without a factory nothing is created, and the call fails before any member changes.
    Ref<host::HostObjectFactory> factory = services().hostObjects;
    if (!factory) throw Error::objectNotSet("no host object factory is installed");
    goAppServices = factory->create(host::HostClass::AppServices);
    goJobData = factory->create(host::HostClass::JobData);
    goHostAux = factory->create(host::HostClass::HostAux);
    // The chart reaches the host objects as they are when it calls, not as they were when created.
    goChart = makeRef<c2dChart>([this] { return goAppServices; }, [this] { return goSettings; }, chartFlags,
                                [] { return hostOptions().valueLabels; });
    goSettings = factory->create(host::HostClass::Settings);
    gfChart = services().windows->loadChartWindow();
}

void ComponentState::releaseSharedObjects()
{
    // Each host object is released as an object Variant that holds no reference (the Nothing
    // state), not as an empty Variant.
    goAppServices = Variant(Ref<Object>());
    goSettings = Variant(Ref<Object>());
    goJobData = Variant(Ref<Object>());
    goHostAux = Variant(Ref<Object>());
    goChart.reset();
    gfChart.reset();
}

ChartWindowPort& ComponentState::chartWindow()
{
    if (!gfChart) throw Error::objectNotSet("the chart window is not loaded");
    return *gfChart;
}

c2dChart& ComponentState::chart()
{
    if (!goChart) throw Error::objectNotSet("there is no chart object");
    return *goChart;
}

void ComponentState::Context::hourglass(bool on) { on ? modMain::HourglassOn() : modMain::HourglassOff(); }

ComponentState& componentState() { return InUse<ComponentState>::get(); }

}  // namespace kg
