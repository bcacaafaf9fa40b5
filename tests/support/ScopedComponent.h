#pragma once
// The component as a process starts with it, for one scope: fresh services (with fresh host
// options and a fresh core environment under them) and a fresh shared state; the previous ones
// come back when the scope ends. A fixture holds one and resets nothing by hand:
//
//   test::ScopedComponent component{scriptedServices(stand)};
#include "requests/ComponentState.h"
#include "requests/Services.h"

namespace kg::test {

struct ScopedComponent {
    explicit ScopedComponent(Services installed = {}) : services(std::move(installed)) {}
    // Declared first, so the state is released while its services are still in use.
    ScopedServices services;
    ScopedComponentState state;
};

}  // namespace kg::test
