#include "playback/playback_run.h"

#include <algorithm>
#include <cmath>

namespace vorsk {

namespace {

// Far beyond any real replay (31 years); keeps the tick arithmetic within 64 bits.
constexpr double kTickLimit = 1e12 * kTicksPerMs;

std::int64_t wholeTicks(double ticks) {
    if (!(ticks > -kTickLimit)) return static_cast<std::int64_t>(-kTickLimit);
    return static_cast<std::int64_t>(std::min(ticks, kTickLimit));
}

}  // namespace

PaceSchedule::PaceSchedule(std::int64_t start, double speed) : start_(start), speed_(usableReplaySpeed(speed)) {}

std::int64_t PaceSchedule::scaledTicks(std::int64_t recordedMs) const {
    // The product is exact in double precision up to 2^53 ticks (28 years); the quotient is
    // rounded once.
    return wholeTicks(std::round(static_cast<double>(recordedMs) * static_cast<double>(kTicksPerMs) / speed_));
}

std::int64_t PaceSchedule::due() const { return start_ + scaledTicks(recordedMs_) + addedTicks_; }

std::int64_t PaceSchedule::advance(std::int32_t waitMs, std::int64_t extraMs) {
    if (waitMs == 0) return due();  // no pause, and so no extra either
    const std::int64_t extraTicks = wholeTicks(static_cast<double>(extraMs) * static_cast<double>(kTicksPerMs));
    if (waitMs > 0) {
        if (scaledTicks(recordedMs_ + waitMs) - scaledTicks(recordedMs_) + extraTicks > 0) {
            recordedMs_ += waitMs;
            addedTicks_ += extraTicks;
        }
        return due();
    }
    // A negative wait (a hand-edited recording) counts only as far as an extra outweighs it.
    const double pause = static_cast<double>(waitMs) * static_cast<double>(kTicksPerMs) / speed_ +
                         static_cast<double>(extraTicks);
    if (pause > 0) addedTicks_ += wholeTicks(pause);
    return due();
}

void PaceSchedule::setSpeed(double speed) {
    speed = usableReplaySpeed(speed);
    if (speed == speed_) return;
    start_ = due();
    recordedMs_ = 0;
    addedTicks_ = 0;
    speed_ = speed;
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
                pace.setSpeed(now.speed);
                const std::int64_t before = pace.due();
                const std::int64_t due = pace.advance(event.waitMs, extra);
                if (due != before && !host.waitUntil(due)) {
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
                pace = PaceSchedule(host.now(), pace.speed());
                paced = true;
            }
        }
        if (end == PlaybackEnd::stopped) break;
    }
    dispatcher.releaseHeld();
    return end;
}

}  // namespace vorsk
