/*
 * Decides for each prompt whether a real Qt dialog or the unattended prompter answers, and counts
 * the host's calls running on each thread. That count lets a message shown outside any call be
 * held or warned rather than answered unattended. CallScope raises the count for its lifetime. The
 * options "unattended" and "choice" in hostOptions are read afresh at each prompt, so a change
 * applies from the next one.
 */
#include "capi/HostPrompter.h"

#include "capi/Boundary.h"
#include "capi/HeldMessages.h"
#include "capi/HostApplication.h"
#include "core/Quoted.h"
#include "core/Warning.h"
#include "requests/HostOptions.h"

namespace kg::capi {

namespace {

static_assert(ui::kUnanswered == KG_E_UNANSWERED);

// How many of the host's calls run on this thread: a thread's own, as errno is.
thread_local int t_callDepth = 0;

class HostPrompter final : public ui::WindowPrompter {
public:
    void showMessage(const std::string& text) override
    {
        if (!nobodyAnswers()) return attended_.showMessage(text);
        // Inside a host call the unattended prompter answers; outside one, the text goes to
        // tellUnanswered, which holds or warns it.
        if (t_callDepth > 0) return unattended().showMessage(text);
        tellUnanswered(text);
    }
    void showWarning(const std::string& text) override
    {
        if (!nobodyAnswers()) return attended_.showWarning(text);
        // When no one answers, a warning takes the same path as a message.
        showMessage(text);
    }
    int16_t chooseData(ChoiceDialog dialog) override
    {
        // The host's requests took its "choice" without asking; what asks here is the window's
        // Redraw, or a request without one: the user chooses wherever someone can.
        return nobodyAnswers() ? unattended().chooseData(dialog) : attended_.chooseData(dialog);
    }
    void execModal(QDialog& dialog) override
    {
        nobodyAnswers() ? unattended().execModal(dialog) : attended_.execModal(dialog);
    }
    std::string askSaveFile(const std::string& caption, const std::string& filter) override
    {
        return nobodyAnswers() ? std::string() : attended_.askSaveFile(caption, filter);
    }

private:
    static bool nobodyAnswers() { return hostOptions().unattended || windowsNobodySees(); }
    ui::UnattendedPrompter& unattended()
    {
        // Copied at each use so that a "choice" set after this prompter was made still applies.
        unattended_.choice = hostOptions().choice;
        return unattended_;
    }
    ui::QtPrompter attended_;
    ui::UnattendedPrompter unattended_;
};

}  // namespace

void setUnattendedOption(bool unattended) { hostOptions().unattended = unattended; }

void setChoiceOption(const std::string& choice)
{
    if (choice.empty()) {
        hostOptions().choice.reset();
        return;
    }
    // The loop tries kChoiceCancelled first, then 0 to 6; only text equal to one of them written
    // in decimal, such as "3" but not "03", is accepted.
    for (int16_t c = -1; c <= 6; ++c) {
        const int16_t value = c < 0 ? kChoiceCancelled : c;
        if (choice == std::to_string(value)) {
            hostOptions().choice = value;
            return;
        }
    }
    throw Failure(KG_E_INVALIDARG, Error::invalidCall("host option \"choice\" takes 0 to 6, or -99 to cancel, not " +
                                                      kg::quoted(choice)));
}

CallScope::CallScope() { ++t_callDepth; }
CallScope::~CallScope() { --t_callDepth; }

std::shared_ptr<ui::WindowPrompter> makeHostPrompter() { return std::make_shared<HostPrompter>(); }

}  // namespace kg::capi
