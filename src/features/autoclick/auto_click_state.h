// Whether the auto-clicker runs, and the toggle's caption that shows it.
#pragma once

namespace vorsk {

inline constexpr char kAutoClickStartCaption[] = "开始连点（F8键）";
inline constexpr char kAutoClickStopCaption[] = "停止连点（F8键）";

class AutoClickState {
public:
    // A press of the toggle. Stopped: runs, and ticks every `intervalMs` when that is 1 ms or more;
    // under 1 ms it runs without ticking (the stop caption shows, nothing is clicked). Running:
    // stops, and `intervalMs` is not used.
    void toggle(int intervalMs);
    bool running() const { return running_; }
    // The interval a ticker should run at; 0 when none should run.
    int tickIntervalMs() const { return tickIntervalMs_; }
    const char* caption() const { return running_ ? kAutoClickStopCaption : kAutoClickStartCaption; }

private:
    bool running_ = false;
    int tickIntervalMs_ = 0;
};

}  // namespace vorsk
