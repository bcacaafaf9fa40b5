/*
 * Keeps, under one mutex, a plan for each named operation: the call number that should fail and
 * the calls counted so far. failOn sets or replaces a plan and raises the atomic flag, and clear
 * drops every plan and lowers it. check, called on member calls, counts the call and throws the
 * injected host error on the planned one. callsOf reads a count.
 */
#include "teststand/FaultPlan.h"

#include "core/Error.h"
#include "teststand/TestStand.h"

namespace kg::teststand {

void FaultPlan::failOn(const std::string& operation, int nthCall)
{
    std::lock_guard lock(mutex_);
    // Replacing an entry restarts its count at 0, so the n-th call is counted from now.
    byOperation_[operation] = Planned{nthCall, 0};
    active_ = true;
}

void FaultPlan::clear()
{
    std::lock_guard lock(mutex_);
    byOperation_.clear();
    active_ = false;
}

int FaultPlan::callsOf(const std::string& operation)
{
    std::lock_guard lock(mutex_);
    auto it = byOperation_.find(operation);
    return it == byOperation_.end() ? 0 : it->second.calls;
}

void FaultPlan::check(const char* kind, const char* member)
{
    if (!active_.load(std::memory_order_relaxed)) return;
    std::string operation = std::string(kind) + "." + std::string(member);
    int call = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = byOperation_.find(operation);
        if (it == byOperation_.end()) return;
        call = ++it->second.calls;
        // Later calls keep counting but never fail again; a plan of 0 or less never matches, as
        // the first counted call is 1.
        if (call != it->second.failOn) return;
    }
    throw Error::host(hosterr::Injected,
                      "Injected failure of " + operation + " (call " + std::to_string(call) + ")",
                      std::string(kind));
}

}  // namespace kg::teststand
