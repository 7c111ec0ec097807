// Runs an action when the scope ends, however it ends: how a handler that runs a message loop
// (a dialog, a notice, a wait) leaves its busy phase even when an exception passes.
#pragma once

#include <utility>

namespace vorsk {

template <class Action>
class OnScopeExit {
public:
    explicit OnScopeExit(Action action) : action_(std::move(action)) {}
    ~OnScopeExit() { action_(); }
    OnScopeExit(const OnScopeExit&) = delete;
    OnScopeExit& operator=(const OnScopeExit&) = delete;

private:
    Action action_;
};

}  // namespace vorsk
