#pragma once
// What the core takes from the process it runs in: the user's regional format (core/Regional.h)
// and where warnings go (core/Warning.h). environment() is the one in use: the innermost
// ScopedEnvironment's, else the process's own. The component's services install a fresh one for
// each of their scopes (requests/Services.h), so a test that sets up the services sets this up too;
// a test of the core alone takes its own:
//
//   ScopedEnvironment env;                    // neutral format, warnings to stderr
//   setRegionalFormat({",", ".", "."});       // gone when env's scope ends
#include "core/InUse.h"
#include "core/Regional.h"
#include "core/Warning.h"

namespace kg {

struct Environment {
    RegionalFormat regional;
    WarningSink warnings;  // empty: stderr
};

Environment& environment();

class ScopedEnvironment : public InUse<Environment>::Scope {
public:
    explicit ScopedEnvironment(Environment installed = {}) : Scope(std::move(installed)) {}
};

}  // namespace kg
