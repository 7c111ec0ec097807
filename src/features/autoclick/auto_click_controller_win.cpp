#include "autoclick/auto_click_controller_win.h"

#include <utility>

#include "common/number_text.h"
#include "input/system_input_win.h"

namespace vorsk {

namespace {

std::unique_ptr<InputSink> systemInputUnless(InputSink* given) {
    return given ? nullptr : std::make_unique<SystemInput>();
}

}  // namespace

AutoClickController::AutoClickController(AutoClickView view, InputSink* input, SchedulingApiSource scheduling)
    : view_(std::move(view)),
      ownInput_(systemInputUnless(input)),
      input_(input ? *input : *ownInput_),
      scheduling_(scheduling) {}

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

void AutoClickController::takeSnapshot() {
    auto fresh = std::make_shared<Snapshot>();
    fresh->keyText = view_.keyText();
    fresh->options = view_.options();
    fresh->options.keyText = fresh->keyText;
    const std::lock_guard lock(snapshotMutex_);
    snapshot_ = std::move(fresh);
}

void AutoClickController::tick() {
    std::shared_ptr<const Snapshot> current;
    {
        const std::lock_guard lock(snapshotMutex_);
        current = snapshot_;
    }
    if (current) autoClickTick(input_, current->options);
}

}  // namespace vorsk
