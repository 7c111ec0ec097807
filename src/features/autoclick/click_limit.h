// "Stop after N clicks": exactly N ticks of the clicker go out and none after, however late the
// stop that follows the last one arrives. A tick is one click, or one strike of a key combination.
// Used on the ticker's thread only.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vorsk {

class ClickLimit {
public:
    // No limit: every tick goes out.
    ClickLimit() = default;
    // `ticks` ticks; none when it is not positive (the start refuses such a limit).
    explicit ClickLimit(std::int64_t ticks) : limited_(true), remaining_(std::max<std::int64_t>(ticks, 0)) {}

    // Whether one more tick may go out; counts it when so.
    bool take() {
        if (!limited_) return true;
        if (remaining_ == 0) return false;
        --remaining_;
        return true;
    }
    // Whether the last tick the limit allows has gone out; never without a limit.
    bool reached() const { return limited_ && remaining_ == 0; }

private:
    bool limited_ = false;
    std::int64_t remaining_ = 0;
};

}  // namespace vorsk
