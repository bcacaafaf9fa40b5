#include "requests/modMain.h"

#include "requests/Services.h"

namespace kg::modMain {

// Both calls set the pointer of the windows service in use to a fixed value.
void HourglassOn() { services().windows->setMousePointer(kPointerHourglass); }
void HourglassOff() { services().windows->setMousePointer(kPointerDefault); }

}  // namespace kg::modMain
