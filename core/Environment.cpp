/*
 * Hands out the Environment installed through InUse, so every caller sees the innermost
 * ScopedEnvironment's.
 */
#include "core/Environment.h"

namespace kg {

Environment& environment() { return InUse<Environment>::get(); }

}  // namespace kg
