// The operations a fault plan can name, read off the member tables of one object of each kind, so
// the list cannot drift from the members that ask the plan.
#include <algorithm>

#include "teststand/FaultPlan.h"
#include "teststand/SourceForm.h"
#include "teststand/StandObject.h"
#include "teststand/HostLibraryObjects.h"

namespace kg::teststand {

namespace {

void add(std::vector<std::string>& to, const Variant& object)
{
    if (const auto* stand = dynamic_cast<const StandObject*>(object.object())) {
        const std::vector<std::string> more = stand->operations();
        to.insert(to.end(), more.begin(), more.end());
    }
}

}  // namespace

std::vector<std::string> FaultPlan::operations()
{
    std::vector<std::string> all;
    const Config cfg;
    for (host::HostClass cls : {host::HostClass::AppServices, host::HostClass::JobData, host::HostClass::HostAux,
                                host::HostClass::Settings})
        all.push_back(std::string("Factory.") + host::hostClassName(cls));
    for (const Ref<Object>& object : {makeAppServices(cfg), makeSettings(cfg), makeJobData(cfg), makeHostAux(cfg)})
        add(all, Variant(object));

    // A form with one of everything reaches the grid, picker and list members too.
    FormData data;
    for (const char* g : kGridMembers) data.grids[g] = GridData{};
    for (const char* p : kPickerMembers) data.pickers[p] = 0;
    data.fieldLists[0] = {};
    data.hasFieldLists = true;
    const Variant form(makeForm(std::move(data), "SourceForm"));
    add(all, form);
    add(all, call(form, kGridMembers[0]));
    add(all, call(form, kPickerMembers[0]));
    add(all, call(form, kFieldListMember, {Variant(int32_t{0})}));

    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

}  // namespace kg::teststand
