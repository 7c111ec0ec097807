// The auto-clicker: toggle starts and stops the ticker `时钟_连点`, and each tick runs
// autoClickTick with the options its view reads. The ticks run on the ticker's own thread and read
// the options from a snapshot the GUI thread refreshes at the start and whenever an option
// changes, so a tick never waits for the GUI thread. Its state is an AutoClickState, shown in the
// caption its view is given.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>
#include <memory>
#include <string>
#include <string_view>

#include "keys/activity_key.h"
#include "autoclick/auto_click_state.h"
#include "autoclick/auto_click_tick.h"
#include "autoclick/precise_ticker_win.h"
#include "common/shared_snapshot.h"
#include "autoclick/auto_click_start.h"
#include "autoclick/click_limit.h"
#include "input/input_sink.h"
#include "input/screen_geometry.h"
#include "input/system_input_win.h"
#include "input/scheduling_win.h"

namespace vorsk {

// What the auto-clicker reads and shows, wired by the window that holds its controls. Each is
// called on the GUI thread when needed, so the controls may be made after the controller.
struct AutoClickView {
    std::function<std::string()> intervalText;              // seconds, read at each start
    std::function<AutoClickOptions()> options;              // option buttons, read into the snapshot
    std::function<std::string()> keyText;                   // the key text, read into the snapshot
    std::function<void(std::string_view)> showCaption;      // the toggle's caption
    std::function<ActivityKey()> key;                       // the key the caption names (F8 when not given)
    // What a start depends on, where the monitors are, and the notice of a refused start (each
    // optional: without them every start is taken).
    std::function<AutoClickStart()> start;
    std::function<std::vector<ScreenRect>()> monitors;
    std::function<void(std::string_view)> showNotice;
    // Called on the ticker's thread once the last of "N clicks" went out, with the run it ends:
    // it may only post (the window then calls limitReached).
    std::function<void(std::uint64_t run)> limitReached;
};

class AutoClickController {
public:
    // Ticks send through `input`, called on the ticker's thread (the system's input when null).
    explicit AutoClickController(AutoClickView view, InputSink* input = nullptr,
                                 SchedulingApiSource scheduling = &systemSchedulingApi);

    // Stopped: reads the interval once and runs, unless the start is refused (an interval under
    // 1 ms, a click limit under 1, a point on no monitor), which shows its notice and changes
    // nothing. Running: stops; no tick runs after it returns.
    void toggle();
    // The ticker of `run` sent its last allowed click: stops as any stop does, when that run is
    // still the one running.
    void limitReached(std::uint64_t run);
    // Ends the ticks without touching the window or the state (exit clean-up).
    void stop();
    // One of the options a tick reads changed: the ticks after this use the new choice.
    void optionsChanged();
    const AutoClickState& state() const { return state_; }
    bool running() const { return state_.running(); }

    // The interval of the running ticker in ms; 0 when none runs.
    int runningIntervalMs() const { return ticker_ ? state_.tickIntervalMs() : 0; }

private:
    // The options as the controls held them, with the key text they view owned beside them.
    struct Snapshot {
        std::string keyText;
        AutoClickOptions options;
    };
    void takeSnapshot();  // GUI thread
    void tick();          // ticker thread

    AutoClickView view_;
    AutoClickState state_;
    InputOrSystem input_;
    SchedulingApiSource scheduling_;
    SharedSnapshot<Snapshot> snapshot_;
    ClickLimit limit_;       // ticker thread while it runs; set before it starts
    std::uint64_t run_ = 0;  // counts the starts, so that a late end of an earlier run is ignored
    std::unique_ptr<PreciseTicker> ticker_;
    DeliveryTally deliveredAtStart_;  // what the system had taken when the ticker started
};

}  // namespace vorsk
