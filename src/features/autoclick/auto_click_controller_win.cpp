#include "autoclick/auto_click_controller_win.h"

#include <utility>

#include "common/number_text.h"

namespace vorsk {

AutoClickController::AutoClickController(AutoClickView view, InputSink* input, SchedulingApiSource scheduling)
    : view_(std::move(view)), input_(input), scheduling_(scheduling) {}

void AutoClickController::toggle() {
    // The interval is read only when starting: a change while it runs counts at the next start.
    state_.toggle(state_.running() ? 0 : readMillisecondsInt32(view_.intervalText()));
    stop();
    if (const int interval = state_.tickIntervalMs(); interval > 0) {
        takeSnapshot();
        ticker_ = std::make_unique<PreciseTicker>(std::chrono::milliseconds(interval), [this] { tick(); },
                                                  scheduling_);
    }
    view_.showCaption(state_.caption());
}

void AutoClickController::stop() { ticker_.reset(); }

void AutoClickController::optionsChanged() {
    if (ticker_) takeSnapshot();
}

void AutoClickController::takeSnapshot() { snapshot_.store(Snapshot{view_.keyText(), view_.options()}); }

void AutoClickController::tick() {
    const std::shared_ptr<const Snapshot> current = snapshot_.load();
    AutoClickOptions options = current->options;
    options.keyText = current->keyText;  // a view of the snapshot's own text, which this call holds
    autoClickTick(input_.get(), options);
}

}  // namespace vorsk
