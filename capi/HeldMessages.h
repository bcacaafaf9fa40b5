#pragma once
// A message the chart window shows outside any request where no one can answer it (a placement
// that could not be saved as the window closes): a warning on stderr, or, while a HeldMessages
// lives on the thread, kept for the entry point that made the window show it, which reports it.
#include <string>
#include <vector>

namespace kg::capi {

void tellUnanswered(const std::string& text);

class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;
    const std::vector<std::string>& messages() const { return messages_; }

private:
    friend void tellUnanswered(const std::string& text);
    std::vector<std::string> messages_;
    HeldMessages* outer_;
};

}  // namespace kg::capi
