// Sets a flag for as long as the scope lives and clears it when the scope ends, however it ends:
// the guard of a handler that runs a message loop in which the same handler may be called again.
#pragma once

namespace vorsk {

class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace vorsk
