#pragma once
// The test stand that stands in for a host's own library objects: the options the host set with
// KGSetHostOption, and the stand's factory made with them.

#include "teststand/FaultPlan.h"

namespace kg::capi {

// Installs the test stand's factory into the services in use when they have none.
void installStandUnlessHostHasOne();
// The planned failures of the test stand in use (the host option "fail"); null with a host's own factory.
teststand::FaultPlanRef standFaultPlan();

}  // namespace kg::capi
