#include "recorder/recorder_state.h"

namespace vorsk {

RecorderPress RecorderState::press() {
    switch (phase_) {
        case RecorderPhase::idle:
            phase_ = RecorderPhase::starting;
            return RecorderPress::start;
        case RecorderPhase::recording:
            phase_ = RecorderPhase::naming;
            return RecorderPress::stop;
        case RecorderPhase::starting:
        case RecorderPhase::naming: break;
    }
    return RecorderPress::ignore;
}

void RecorderState::startEnded(bool recording) {
    if (phase_ == RecorderPhase::starting) phase_ = recording ? RecorderPhase::recording : RecorderPhase::idle;
}

void RecorderState::namingEnded() {
    if (phase_ == RecorderPhase::naming) phase_ = RecorderPhase::idle;
}

}  // namespace vorsk
