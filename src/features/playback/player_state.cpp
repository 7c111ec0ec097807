#include "playback/player_state.h"

namespace vorsk {

PlayerPress PlayerState::press() {
    switch (phase_) {
        case PlayerPhase::idle:
            phase_ = PlayerPhase::starting;
            ++generation_;
            return PlayerPress::start;
        case PlayerPhase::playing:
            phase_ = PlayerPhase::stopping;
            return PlayerPress::stop;
        case PlayerPhase::starting:
        case PlayerPhase::stopping: break;
    }
    return PlayerPress::ignore;
}

void PlayerState::started() {
    if (phase_ == PlayerPhase::starting) phase_ = PlayerPhase::playing;
}

void PlayerState::startFailed() {
    if (phase_ == PlayerPhase::starting) phase_ = PlayerPhase::idle;
}

void PlayerState::stopped() {
    if (phase_ == PlayerPhase::stopping) phase_ = PlayerPhase::idle;
}

bool PlayerState::ended(std::uint64_t generation) {
    if (phase_ != PlayerPhase::playing || generation != generation_) return false;
    phase_ = PlayerPhase::idle;
    return true;
}

}  // namespace vorsk
