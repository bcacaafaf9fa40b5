#include "capi/HostPrompter.h"

#include "capi/Boundary.h"
#include "capi/HeldMessages.h"
#include "capi/HostApplication.h"
#include "core/Convert.h"
#include "core/Warning.h"

namespace kg::capi {

namespace {

static_assert(ui::kUnanswered == KG_E_UNANSWERED);

bool g_unattended = false;
std::optional<int16_t> g_choice;
thread_local int t_callDepth = 0;

class HostPrompter final : public ui::WindowPrompter {
public:
    void showMessage(const std::string& text) override
    {
        if (!nobodyAnswers()) return attended_.showMessage(text);
        if (t_callDepth > 0) return unattended().showMessage(text);
        tellUnanswered(text);
    }
    void showWarning(const std::string& text) override
    {
        if (!nobodyAnswers()) return attended_.showWarning(text);
        showMessage(text);
    }
    int16_t chooseData(ChoiceDialog dialog) override
    {
        // The host's answer stands for the user's wherever it gave one, as render's --choice does.
        if (g_choice || nobodyAnswers()) return unattended().chooseData(dialog);
        return attended_.chooseData(dialog);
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
    static bool nobodyAnswers() { return g_unattended || windowsNobodySees(); }
    ui::UnattendedPrompter& unattended()
    {
        unattended_.choice = g_choice;
        return unattended_;
    }
    ui::QtPrompter attended_;
    ui::UnattendedPrompter unattended_;
};

}  // namespace

void setUnattendedOption(bool unattended) { g_unattended = unattended; }

void setChoiceOption(const std::string& choice)
{
    if (choice.empty()) {
        g_choice.reset();
        return;
    }
    for (int16_t c = -1; c <= 6; ++c) {
        const int16_t value = c < 0 ? kChoiceCancelled : c;
        if (choice == std::to_string(value)) {
            g_choice = value;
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
