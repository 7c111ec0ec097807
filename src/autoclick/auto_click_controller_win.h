// The auto-clicker on the main window's page 0: toggleAutoClick starts and stops the ticker
// `时钟_连点`, and each tick runs autoClickTick with the options the page shows at that moment.
// The state is the caption of `按钮_鼠标连点_连点开关`; everything runs on the GUI thread.
#pragma once

#include <windows.h>

#include <memory>

#include "autoclick/precise_ticker_win.h"
#include "input/system_input_win.h"
#include "shell/main_controls.h"

namespace vorsk {

inline constexpr char kAutoClickStartCaption[] = "开始连点（F8键）";
inline constexpr char kAutoClickStopCaption[] = "停止连点（F8键）";

class AutoClickController {
public:
    explicit AutoClickController(const MainControls& controls);

    // Stopped (the start caption): reads the interval once and starts ticking; an interval under
    // 1 ms (0, negative, not a number) starts nothing, yet the caption changes all the same.
    // Otherwise stops and puts the start caption back.
    void toggle();
    // Ends the ticks without touching the window (exit clean-up).
    void stop();
    // Whether the caption says it runs (also when the interval started no ticker).
    bool running() const;

    // The window's handler of a tick message; true when `message` is one.
    bool handleTickMessage(UINT message, WPARAM wParam);
    // The interval of the running ticker in ms; 0 when none runs.
    int runningIntervalMs() const { return ticker_ ? intervalMs_ : 0; }

private:
    void tick();

    const MainControls& controls_;
    UINT tickMessage_;
    SystemInput input_;
    std::unique_ptr<PreciseTicker> ticker_;
    WPARAM tickerId_ = 0;  // tells a stale tick of an earlier ticker from the current one's
    int intervalMs_ = 0;
};

}  // namespace vorsk
