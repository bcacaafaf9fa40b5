#pragma once
// Planned failures, so a test can make the host fail at an exact step: "fail the 3rd call of
// Grid.textmatrix". A plan belongs to the objects made with it: the test stand's configuration
// carries one to every object its factory makes (Config::faults), and a form is loaded with one;
// without a plan nothing fails by plan. Operations are named "<Kind>.<Member>" with the member as
// the object lists it: AppServices.GetAppFolder, Settings.WriteSetting, JobData.FetchJobRows,
// Form.grid1, Grid.textmatrix, Picker.Value, List.List; Factory.<class> (Factory.Settings) for the
// creation of a host object.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kg::teststand {

class FaultPlan {
public:
    // Fail the n-th call of `operation` (n counted from 1, starting now); other calls pass.
    void failOn(const std::string& operation, int nthCall);
    // Forget every plan and its count.
    void clear();
    // Calls of `operation` counted since its plan was set; 0 when it has no plan.
    int callsOf(const std::string& operation);
    // Counts one call of kind.member; raises Error(HostBase + 1000,
    // "Injected failure of <op> (call n)") when it is the planned one.
    // With nothing planned this is one atomic load: the names are not even measured.
    void check(const char* kind, const char* member);
    // Every operation a plan can name, sorted: a plan for another one would never fail.
    static std::vector<std::string> operations();

private:
    struct Planned {
        int failOn = 0;
        int calls = 0;
    };
    std::atomic<bool> active_{false};  // read on every member call: kept lock-free
    std::mutex mutex_;
    std::map<std::string, Planned, std::less<>> byOperation_;
};

// Shared by the objects made with it; null: no plan.
using FaultPlanRef = std::shared_ptr<FaultPlan>;

}  // namespace kg::teststand
