// The auto-clicker on the main window's page 0: toggleAutoClick starts and stops the ticker
// `时钟_连点`, and each tick runs autoClickTick with the options the page shows at that moment.
// Its state is an AutoClickState, shown in the caption of `按钮_鼠标连点_连点开关`; everything runs
// on the GUI thread.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "autoclick/auto_click_state.h"
#include "autoclick/auto_click_tick.h"
#include "autoclick/precise_ticker_win.h"
#include "input/system_input_win.h"

namespace vorsk {

// What the auto-clicker reads and shows, wired by the window that holds its controls. Each is
// called when needed, so the controls may be made after the controller.
struct AutoClickView {
    std::function<HWND()> tickWindow;                       // receives the tick messages
    std::function<std::string()> intervalText;              // seconds, read at each start
    std::function<AutoClickOptions()> options;              // option buttons, read at each tick
    std::function<std::string()> keyText;                   // the key text, read at each tick
    std::function<void(std::string_view)> showCaption;      // the toggle's caption
};

class AutoClickController {
public:
    explicit AutoClickController(AutoClickView view);

    // Stopped: reads the interval once and runs; an interval under 1 ms (0, negative, not a
    // number) ticks never, yet the caption changes all the same. Running: stops.
    void toggle();
    // Ends the ticks without touching the window or the state (exit clean-up).
    void stop();
    const AutoClickState& state() const { return state_; }
    bool running() const { return state_.running(); }

    // The window's handler of a tick message; true when `message` is one.
    bool handleTickMessage(UINT message, WPARAM wParam);
    // The interval of the running ticker in ms; 0 when none runs.
    int runningIntervalMs() const { return ticker_ ? state_.tickIntervalMs() : 0; }

private:
    void tick();

    AutoClickView view_;
    AutoClickState state_;
    UINT tickMessage_;
    SystemInput input_;
    std::unique_ptr<PreciseTicker> ticker_;
    WPARAM tickerId_ = 0;  // tells a stale tick of an earlier ticker from the current one's
};

}  // namespace vorsk
