#include "playback/playback_run.h"

#include <cmath>
#include <limits>


namespace vorsk {

std::int64_t pauseMilliseconds(std::int32_t waitMs, std::int64_t extraMs) {
    if (waitMs == 0) return 0;
    const double sum = std::trunc(static_cast<double>(waitMs) + static_cast<double>(extraMs));
    if (!(sum > 0)) return 0;
    // Far beyond any real pause; keeps the conversion and the tick arithmetic defined.
    constexpr double kMaxMs = 1e12;
    return static_cast<std::int64_t>(sum < kMaxMs ? sum : kMaxMs);
}

std::int64_t PaceSchedule::advance(std::int64_t pauseMs) {
    if (pauseMs > 0) due_ += pauseMs * kTicksPerMs;
    return due_;
}

PlaybackEnd runPlayback(std::span<const RecordedEvent> events, GuardedDispatcher& dispatcher, PlaybackHost& host) {
    PaceSchedule pace(host.now());
    bool paced = false;
    PlaybackEnd end = PlaybackEnd::finished;
    std::int64_t passes = 0;
    for (;;) {
        const PlaybackSettings before = host.settings();
        if (!before.endless && passes >= before.count) break;
        if (events.empty()) {
            // Nothing to send: a counted replay is over; an endless one idles until stopped.
            if (!before.endless) break;
            if (!host.waitForSettingsChange()) {
                end = PlaybackEnd::stopped;
                break;
            }
            continue;
        }
        ++passes;
        for (const RecordedEvent& event : events) {
            // An event's wait is the pause that came before it when it was recorded.
            if (event.waitMs != 0) {
                const PlaybackSettings now = host.settings();
                const std::int64_t extra = now.randomExtra ? host.randomExtra(now.lowerMs, now.upperMs) : 0;
                const std::int64_t pause = pauseMilliseconds(event.waitMs, extra);
                if (pause != 0 && !host.waitUntil(pace.advance(pause))) {
                    end = PlaybackEnd::stopped;
                    break;
                }
            }
            if (host.stopRequested() || !dispatcher.dispatch(event)) {
                end = PlaybackEnd::stopped;
                break;
            }
            if (!paced) {
                // The schedule starts again once the first event has gone out: a thread's first
                // input can wait for the system to set up its input state, which is no part of
                // the pace.
                pace = PaceSchedule(host.now());
                paced = true;
            }
        }
        if (end == PlaybackEnd::stopped) break;
    }
    dispatcher.releaseHeld();
    return end;
}

}  // namespace vorsk
