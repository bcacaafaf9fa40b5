/*
 * Hands out whichever Services and HostOptions sets are currently installed through InUse.
 */
#include "requests/Services.h"

namespace kg {

Services& services() { return InUse<Services>::get(); }

HostOptions& hostOptions() { return InUse<HostOptions>::get(); }

}  // namespace kg
