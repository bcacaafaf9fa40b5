#include "core/Environment.h"

#include <utility>

namespace kg {

namespace {
Environment*& current()
{
    static Environment process;
    static Environment* inUse = &process;
    return inUse;
}
}  // namespace

Environment& environment() { return *current(); }

ScopedEnvironment::ScopedEnvironment(Environment installed) : own_(std::move(installed)), previous_(current())
{
    current() = &own_;
}

ScopedEnvironment::~ScopedEnvironment() { current() = previous_; }

}  // namespace kg
