#pragma once
// The names a component has met once, asked from any thread: whether a name is new. Kept in a
// context object (core/Environment.h, the test stand's memory), so a fresh one starts empty.
//
//   if (seen.firstTime(path)) warn(...);   // once a path
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace kg {

class SeenNames {
public:
    // True the first time `name` is met. Past `most` names all are forgotten and counting starts
    // again, so the memory stays bounded.
    bool firstTime(const std::string& name, size_t most = size_t(-1))
    {
        std::lock_guard<std::mutex> hold(names_->guard);
        if (names_->seen.size() >= most) names_->seen.clear();
        return names_->seen.insert(name).second;
    }
    bool seen(const std::string& name) const
    {
        std::lock_guard<std::mutex> hold(names_->guard);
        return names_->seen.count(name) > 0;
    }

private:
    struct Names {
        std::mutex guard;
        std::set<std::string> seen;
    };
    // Held apart so the owner can be moved into its scope.
    std::unique_ptr<Names> names_ = std::make_unique<Names>();
};

}  // namespace kg
