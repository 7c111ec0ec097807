#include "autoclick/auto_click_controller_win.h"

#include <utility>

#include "common/number_text.h"
#include "settings/activity_keys.h"
#include "storage/failure_log_win.h"

namespace vorsk {

AutoClickController::AutoClickController(AutoClickView view, InputSink* input, SchedulingApiSource scheduling)
    : view_(std::move(view)), input_(input), scheduling_(scheduling) {}

void AutoClickController::toggle() {
    if (!state_.running() && view_.start) {
        const AutoClickStart start = view_.start();
        const std::vector<ScreenRect> monitors = view_.monitors ? view_.monitors() : std::vector<ScreenRect>{};
        if (const auto refusal = autoClickStartRefusal(start, monitors)) {
            // Nothing runs, so nothing may say it does.
            if (view_.showNotice) view_.showNotice(*refusal);
            return;
        }
        limit_ = start.stopAfterClicks ? ClickLimit(start.clickLimit) : ClickLimit();
    } else if (!state_.running()) {
        limit_ = ClickLimit();
    }
    // The interval is read only when starting: a change while it runs counts at the next start.
    state_.toggle(state_.running() ? 0 : readMillisecondsInt32(view_.intervalText()));
    stop();
    if (const int interval = state_.tickIntervalMs(); interval > 0) {
        takeSnapshot();
        ++run_;
        deliveredAtStart_ = input_.get().delivered();
        ticker_ = std::make_unique<PreciseTicker>(std::chrono::milliseconds(interval), [this] { tick(); },
                                                  scheduling_);
    }
    view_.showCaption(autoClickToggleCaption(view_.key ? view_.key() : ActivityKey{static_cast<int>(kVirtualKeyF8)}, state_.running()));
}

void AutoClickController::stop() {
    if (!ticker_) return;
    ticker_->stop();  // joins: the counts below are final
    const std::uint64_t failed = ticker_->failedTicks();
    ticker_.reset();
    if (failed > 0) logFailure("auto-click", std::to_string(failed) + " clicks failed");
    // SendInput refuses input for a window of a higher integrity level and while the desktop is
    // locked; the clicker goes on regardless and nothing else would tell of it.
    const DeliveryTally now = input_.get().delivered();
    if (now.refused > deliveredAtStart_.refused)
        logFailure("auto-click", "the system refused " + std::to_string(now.refused - deliveredAtStart_.refused) + " of " +
                                     std::to_string(now.refused - deliveredAtStart_.refused + now.accepted -
                                                    deliveredAtStart_.accepted) +
                                     " input events");
}

void AutoClickController::limitReached(std::uint64_t run) {
    if (run == run_ && state_.running()) toggle();
}

void AutoClickController::optionsChanged() {
    if (ticker_) takeSnapshot();
}

void AutoClickController::takeSnapshot() { snapshot_.store(Snapshot{view_.keyText(), view_.options()}); }

void AutoClickController::tick() {
    const std::shared_ptr<const Snapshot> current = snapshot_.load();
    AutoClickOptions options = current->options;
    options.keyText = current->keyText;  // a view of the snapshot's own text, which this call holds
    if (autoClickTick(input_.get(), options, limit_) && view_.limitReached) view_.limitReached(run_);
}

}  // namespace vorsk
