/*
 * Sends a message shown outside any request to the newest HeldMessages alive on this thread, which
 * restores its predecessor when destroyed; with none alive, it becomes a warning.
 */
#include "capi/HeldMessages.h"

#include "core/Quoted.h"
#include "core/Warning.h"

namespace kg::capi {

namespace {

thread_local HeldMessages* t_holder = nullptr;

}  // namespace

HeldMessages::HeldMessages() : outer_(t_holder) { t_holder = this; }
HeldMessages::~HeldMessages() { t_holder = outer_; }

void tellUnanswered(const std::string& text)
{
    if (t_holder) return t_holder->messages_.push_back(text);
    warn("a message no one can answer, from the chart window: " + kg::quoted(text));
}

}  // namespace kg::capi
