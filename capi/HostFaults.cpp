/*
 * Checks the value of the host option "fail" and turns it into one planned failure, or clears
 * every plan on an empty value.
 */
#include "capi/HostFaults.h"

#include <algorithm>
#include <charconv>

#include "capi/Boundary.h"
#include "core/Quoted.h"

namespace kg::capi {

void planFailure(const teststand::FaultPlanRef& plan, const std::string& value)
{
    if (value.empty()) {
        if (plan) plan->clear();
        return;
    }
    // The last colon splits operation from count, so "Grid.textmatrix:3" gives operation
    // "Grid.textmatrix" and call 3; without a colon, digits points at the end and from_chars
    // fails.
    const size_t colon = value.rfind(':');
    int call = 0;
    const char* digits = value.c_str() + (colon == std::string::npos ? value.size() : colon + 1);
    const char* end = value.c_str() + value.size();
    const auto [stop, ec] = std::from_chars(digits, end, call);
    // Rejected: no colon, nothing before it, no dot before the colon, a count that is not only
    // digits, or a count below 1.
    if (colon == std::string::npos || colon == 0 || value.find('.') > colon || ec != std::errc() || stop != end ||
        call < 1)
        throw Failure(KG_E_INVALIDARG, Error::invalidCall("host option \"fail\" takes OPERATION:N, e.g. Grid.textmatrix:3, with N from 1, not " +
                                 kg::quoted(value)));
    const std::string operation = value.substr(0, colon);
    // A misspelt operation would plan nothing, and the failure looked for would never come.
    const std::vector<std::string> known = teststand::FaultPlan::operations();
    if (std::find(known.begin(), known.end(), operation) == known.end()) {
        std::string list;
        for (const std::string& name : known) list += (list.empty() ? "" : ", ") + name;
        throw Failure(KG_E_INVALIDARG, Error::invalidCall("host option \"fail\" names no operation of the test stand: " + kg::quoted(operation) +
                                 "; the operations are " + list));
    }
    if (plan) plan->failOn(operation, call);
}

}  // namespace kg::capi
