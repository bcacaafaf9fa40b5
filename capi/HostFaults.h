#pragma once
// The host option "fail": the test stand's host objects and form files fail at a planned call, so
// that a host (or the tool's --fail) can watch the component meet a failing host.
#include <string>

#include "teststand/FaultPlan.h"

namespace kg::capi {

// "Kind.Member:N" (e.g. "Grid.textmatrix:3") adds a plan to fail the N-th call from now; "" forgets
// every plan. `plan` may be null (a host's own objects): the value is only checked. KG_E_INVALIDARG
// (Error 5) for a value of another form or an operation no plan can name (the description lists them).
void planFailure(const teststand::FaultPlanRef& plan, const std::string& value);

}  // namespace kg::capi
