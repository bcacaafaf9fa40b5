#pragma once
// What the core takes from the process it runs in: the user's regional format (core/Regional.h)
// and where warnings go (core/Warning.h); and what the layers below the component remember of it:
// the folders cleared of dead writers' files (files/WholeFile.h). environment() is the one in use:
// the innermost ScopedEnvironment's, else the process's own. The component's services install a
// fresh one for each of their scopes (requests/Services.h), so a test that sets up the services
// sets this up too; a test of the core alone takes its own:
//
//   ScopedEnvironment env;                    // neutral format, warnings to stderr
//   setRegionalFormat({",", ".", "."});       // gone when env's scope ends
#include "core/InUse.h"
#include "core/Regional.h"
#include "core/SeenNames.h"
#include "core/Warning.h"

namespace kg {

struct Environment {
    RegionalFormat regional;
    // `regional` was read from the process's locale (once: a later change of it is not followed).
    bool regionalFromSystem = false;
    WarningSink warnings;  // empty: stderr
    SeenNames sweptFolders;
};

Environment& environment();

class ScopedEnvironment : public InUse<Environment>::Scope {
public:
    explicit ScopedEnvironment(Environment installed = {}) : Scope(std::move(installed)) {}
};

}  // namespace kg
