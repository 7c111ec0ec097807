/*
 * Flips running, and keeps the interval only while running with a positive value.
 */
#include "autoclick/auto_click_state.h"

namespace vorsk {

void AutoClickState::toggle(int intervalMs) {
    running_ = !running_;
    tickIntervalMs_ = running_ && intervalMs > 0 ? intervalMs : 0;
}

}  // namespace vorsk
