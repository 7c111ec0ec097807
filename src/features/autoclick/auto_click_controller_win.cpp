#include "autoclick/auto_click_controller_win.h"

#include <utility>

#include "common/number_text.h"

namespace vorsk {

AutoClickController::AutoClickController(AutoClickView view)
    : view_(std::move(view)), tickMessage_(RegisterWindowMessageW(L"Vorsk.AutoClickTick")) {}

void AutoClickController::toggle() {
    // The interval is read only when starting: a change while it runs counts at the next start.
    state_.toggle(state_.running() ? 0 : readMillisecondsInt32(view_.intervalText()));
    stop();
    if (const int interval = state_.tickIntervalMs(); interval > 0)
        ticker_ = std::make_unique<PreciseTicker>(view_.tickWindow(), tickMessage_, ++tickerId_,
                                                  std::chrono::milliseconds(interval));
    view_.showCaption(state_.caption());
}

void AutoClickController::stop() { ticker_.reset(); }

bool AutoClickController::handleTickMessage(UINT message, WPARAM wParam) {
    if (message != tickMessage_ || tickMessage_ == 0) return false;
    // A tick posted by a ticker that has since been stopped or replaced is ignored.
    if (ticker_ && wParam == tickerId_) tick();
    return true;
}

void AutoClickController::tick() {
    const std::string keyText = view_.keyText();
    AutoClickOptions options = view_.options();
    options.keyText = keyText;
    const WPARAM id = tickerId_;
    // Ticks that fell due while this thread was busy are caught up here, a few at most.
    for (int due = ticker_->takeTicks(); due > 0; --due) {
        autoClickTick(input_, options);
        // A key press pumps messages: F8 or the button may have stopped or restarted the ticker.
        if (!ticker_ || tickerId_ != id) return;
    }
    ticker_->tickHandled();
}

}  // namespace vorsk
