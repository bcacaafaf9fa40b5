#pragma once
// What the host said with KGSetHostOption about the windows and the prompts, in one object.
// hostOptions() is the set in use: the innermost ScopedServices' (requests/Services.h), else the
// process's own, so a test that sets up the services starts from the defaults. The test stand's
// options live with its factory in the services.
#include <cstdint>
#include <optional>
#include <string>

#include "core/InUse.h"

namespace kg {

struct HostOptions {
    // "unattended": no one answers a prompt, whatever the windows.
    bool unattended = false;
    // "choice": the measure of the measure-choice requests (0 to 6, or -99 to cancel), taken without
    // asking. The window's Redraw takes it only where no one can answer; elsewhere the user chooses.
    std::optional<int16_t> choice;
    // "valueLabels": value labels on or off for every chart drawn from now on, whatever the stored
    // style says (the store is not written); none: as the stored style says.
    std::optional<bool> valueLabels;
    // "platform": the Qt platform of the application object the component makes; empty: the one
    // QT_QPA_PLATFORM names, else the display's.
    std::string platform;
};

HostOptions& hostOptions();

}  // namespace kg
