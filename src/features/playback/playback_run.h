// One replay: the passes, the pause before every event and its dispatch. Portable: the clock,
// the waiting, the options and the random extra come from a PlaybackHost.
#pragma once

#include <cstdint>
#include <span>

#include "common/shared_snapshot.h"
#include "input/input_sink.h"
#include "input/timing.h"
#include "playback/event_dispatch.h"
#include "recordings/recorded_event.h"

namespace vorsk {

// The player's options as the controls hold them.
struct PlaybackSettings {
    std::int64_t count = 1;          // passes, read before every pass
    bool endless = false;            // passes without end
    bool randomExtra = false;        // add a random extra to every non-zero wait
    std::int32_t lowerMs = 10;       // bounds of the extra, either order
    std::int32_t upperMs = 100;
};

// The options shared between the thread that owns the controls and the replaying thread.
using SharedPlaybackSettings = SharedSnapshot<PlaybackSettings>;

// Time is counted in ticks of the PerformanceClock.
inline constexpr std::int64_t kTicksPerMs = Ticks(std::chrono::milliseconds(1)).count();

// The pause before an event in whole milliseconds: 0 for a wait of 0 (no extra either); otherwise
// waitMs + extra formed in double precision and cut toward zero; a sum that is not positive is 0.
std::int64_t pauseMilliseconds(std::int32_t waitMs, std::int64_t extraMs);

// The moment each event is due. Every pause is counted from the moment its event was due, not
// from when the wait really ended, so a late wake-up is not carried into the later events.
class PaceSchedule {
public:
    explicit PaceSchedule(std::int64_t start) : due_(start) {}
    // The moment the next event is due, after a pause of `pauseMs` from the current one.
    std::int64_t advance(std::int64_t pauseMs);
    std::int64_t due() const { return due_; }

private:
    std::int64_t due_;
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
