#pragma once
// One object of a kind in use at a time: the process's own, or that of the innermost Scope. A test
// installs a fresh one for a scope, and the one before comes back when the scope ends, so nothing
// is reset by hand. The services, the host options, the component's shared state and the core's
// environment are reached this way.
//
//   Services& s = InUse<Services>::get();
//   InUse<Services>::Scope scope{Services{...}};  // s is the process's own again after the scope
#include <utility>

namespace kg {

template <class T>
class InUse {
public:
    static T& get() { return *current(); }

    class Scope {
    public:
        template <class... Args>
        explicit Scope(Args&&... args) : own_(std::forward<Args>(args)...), previous_(current())
        {
            current() = &own_;
        }
        ~Scope() { current() = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        T* operator->() { return &own_; }
        T& operator*() { return own_; }

    private:
        T own_;
        T* previous_;
    };

private:
    static T*& current()
    {
        static T process;
        static T* inUse = &process;
        return inUse;
    }
};

}  // namespace kg
