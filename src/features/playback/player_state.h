// The player's phase, the toggle's caption that shows it, what a press of the toggle does in each
// phase, and which replay's end still counts.
#pragma once

#include <cstdint>

namespace vorsk {

inline constexpr char kPlaybackIdleCaption[] = "开始回放（F4键）";
inline constexpr char kPlaybackBusyCaption[] = "停止回放（F4键）";

enum class PlayerPhase {
    idle,
    starting,  // loading the selected recording, or the notice that none is selected is up
    playing,   // a replay thread runs
    stopping,  // the replay thread was asked to end and is waited for
};

enum class PlayerPress { start, stop, ignore };

// How a replay ended: its last pass done; stopped by F4, the button or a stop key; or every pass
// done without the system taking any of its input.
enum class ReplayOutcome { finished, stopped, undelivered };

class PlayerState {
public:
    // The toggle: idle starts, playing stops; while starting or stopping a press does nothing (the
    // notice and the wait for the thread run message loops in which F4 or the button can arrive).
    PlayerPress press();
    // Ends `starting`: a replay of generation() runs; or there was nothing to play.
    void started();
    void startFailed();
    // Ends `stopping`.
    void stopped();
    // The replay of `generation` ended by itself. True when that is the running replay, which is
    // then over; false for an older replay's late report, or while a stop handles the end itself.
    bool ended(std::uint64_t generation);
    // Exit clean-up: the replay thread is gone, whatever phase it was in.
    void abandon() { phase_ = PlayerPhase::idle; }

    PlayerPhase phase() const { return phase_; }
    // Counts the starts: each start's replay carries its own, so that a late report of an earlier
    // replay's end is told apart.
    std::uint64_t generation() const { return generation_; }
    // A replay thread exists: playing, or stopping until it is gone.
    bool playing() const { return phase_ == PlayerPhase::playing || phase_ == PlayerPhase::stopping; }
    const char* caption() const { return playing() ? kPlaybackBusyCaption : kPlaybackIdleCaption; }

private:
    PlayerPhase phase_ = PlayerPhase::idle;
    std::uint64_t generation_ = 0;
};

}  // namespace vorsk
