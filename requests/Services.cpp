#include "requests/Services.h"

namespace kg {

Services& services() { return InUse<Services>::get(); }

}  // namespace kg
