// One replay: the passes, the pause before every event and its dispatch. Portable: the clock,
// the waiting, the options and the random extra come from a PlaybackHost.
#pragma once

#include <cstdint>
#include <span>

#include "common/shared_snapshot.h"
#include "input/input_sink.h"
#include "input/timing.h"
#include "playback/event_dispatch.h"
#include "playback/replay_speed.h"
#include "recordings/recorded_event.h"

namespace vorsk {

// The player's options as the controls hold them.
struct PlaybackSettings {
    std::int64_t count = 1;          // passes, read before every pass
    bool endless = false;            // passes without end
    bool randomExtra = false;        // add a random extra to every non-zero wait
    std::int32_t lowerMs = 10;       // bounds of the extra, either order
    std::int32_t upperMs = 100;
    double speed = 1.0;              // factor on every recorded wait (replay_speed.h); the extra is not scaled
};

// The options shared between the thread that owns the controls and the replaying thread.
using SharedPlaybackSettings = SharedSnapshot<PlaybackSettings>;

// Time is counted in ticks of the PerformanceClock.
inline constexpr std::int64_t kTicksPerMs = Ticks(std::chrono::milliseconds(1)).count();

// The moment each event is due. Every pause is counted from the moment its event was due, not
// from when the wait really ended, so a late wake-up is not carried into the later events. The
// recorded waits are summed in whole milliseconds and the sum is scaled by the speed at once, so
// that no rounding of single waits adds up over a long recording: after waits of W ms in all and
// extras of E ms in all an event is due W x kTicksPerMs / speed (rounded) + E x kTicksPerMs after
// the start.
class PaceSchedule {
public:
    // `speed` as usableReplaySpeed makes it.
    explicit PaceSchedule(std::int64_t start, double speed = 1.0);
    // The moment the next event is due after its recorded wait of `waitMs` (scaled) and an extra
    // of `extraMs` (not scaled). A pause that comes to nothing or less (a negative wait, or an
    // extra that outweighs it) leaves the moment where it was: a later event is never pulled
    // forward.
    std::int64_t advance(std::int32_t waitMs, std::int64_t extraMs = 0);
    // A new speed counts from the moment the current event is due.
    void setSpeed(double speed);
    double speed() const { return speed_; }
    std::int64_t due() const;

private:
    std::int64_t scaledTicks(std::int64_t recordedMs) const;

    std::int64_t start_;
    double speed_;
    std::int64_t recordedMs_ = 0;  // recorded waits since start_, scaled only as a whole
    std::int64_t addedTicks_ = 0;  // the extras, and pauses that could not be summed as recorded
};

class PlaybackHost {
public:
    virtual ~PlaybackHost() = default;
    virtual PlaybackSettings settings() = 0;
    virtual std::int32_t randomExtra(std::int32_t lowerMs, std::int32_t upperMs) = 0;
    virtual std::int64_t now() = 0;
    // Waits until the moment `due` (returns at once when it has passed); false when a stop came.
    virtual bool waitUntil(std::int64_t due) = 0;
    virtual bool stopRequested() = 0;
    // Endless replay of nothing: waits for a change of the options or a stop; false on a stop.
    virtual bool waitForSettingsChange() = 0;
};

enum class PlaybackEnd { finished, stopped };

// Replays `events` pass after pass as the settings say, each event after its own wait (the gap
// recorded before it), then releases every key and button the replay pressed and did not release
// (latest press first). A stop of `dispatcher` from another thread ends it too, before any
// further event.
PlaybackEnd runPlayback(std::span<const RecordedEvent> events, GuardedDispatcher& dispatcher, PlaybackHost& host);

}  // namespace vorsk
