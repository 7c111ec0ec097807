// The recorder's phase, the toggle's caption that shows it, and what a press of the toggle does in
// each phase.
#pragma once

namespace vorsk {

inline constexpr char kRecordIdleCaption[] = "开始录制（F8键）";
inline constexpr char kRecordingCaption[] = "停止录制（F8键）";

enum class RecorderPhase {
    idle,
    starting,   // the hooks go in, or the notice that they could not is up
    recording,  // the hooks capture
    naming,     // stopped: the name dialog and the save; the captured events await it
};

enum class RecorderPress { start, stop, ignore };

class RecorderState {
public:
    // The toggle: idle starts, recording stops; while starting or naming a press does nothing
    // (a dialog or notice runs a message loop in which F8 or the button can arrive).
    RecorderPress press();
    // Ends `starting`: recording when the hooks went in, else back to idle.
    void startEnded(bool recording);
    // Ends `naming`: saved or cancelled, the recorder is idle again.
    void namingEnded();
    // Exit clean-up: the hooks are gone, nothing is saved.
    void abandon() { phase_ = RecorderPhase::idle; }

    RecorderPhase phase() const { return phase_; }
    bool recording() const { return phase_ == RecorderPhase::recording; }
    bool naming() const { return phase_ == RecorderPhase::naming; }
    const char* caption() const { return recording() ? kRecordingCaption : kRecordIdleCaption; }

private:
    RecorderPhase phase_ = RecorderPhase::idle;
};

}  // namespace vorsk
