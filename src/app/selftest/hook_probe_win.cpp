#include "selftest/hook_probe_win.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

#include "common/handles_win.h"
#include "input/input_hook_thread_win.h"

namespace vorsk {

namespace {

// The dwExtraInfo of the probe's moves: a tag of its own plus the move's number, so that neither
// other input nor a move that came back too late is taken for the one awaited.
constexpr ULONG_PTR kTagBase = 0x56534B00;  // "VSK"

// What the mouse hook reports to the probing thread.
struct Echo {
    std::atomic<ULONG_PTR> awaited{0};
    std::atomic<std::int64_t> arrivedAt{0};  // tick count of the last arrival, written before its tag
    std::atomic<ULONG_PTR> arrivedTag{0};
    UniqueHandle arrived{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};

// The echo as a procedure of the input-hook thread, in the capture's slot with both hooks, as the
// recorder has it.
class EchoProcedure final : public InputHookProcedure {
public:
    explicit EchoProcedure(Echo& echo) : echo_(echo) {}
    HookVerdict mouse(const HookedMouse& event, std::int64_t nowTicks) noexcept override {
        if (event.message == WM_MOUSEMOVE && event.extraInfo == echo_.awaited.load(std::memory_order_acquire)) {
            echo_.arrivedAt.store(nowTicks, std::memory_order_relaxed);
            echo_.arrivedTag.store(event.extraInfo, std::memory_order_release);
            SetEvent(echo_.arrived.get());
        }
        return HookVerdict::pass;
    }

private:
    Echo& echo_;
};

// Whole milliseconds left until `deadline`; 0 when it has passed.
DWORD msUntil(PerformanceClock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PerformanceClock::now()).count();
    return static_cast<DWORD>(std::clamp<std::int64_t>(left, 0, 0x7FFFFFFF));
}

// When the move tagged `tag` reached the mouse hook; none when it did not come within a second (or
// by the deadline): it counts as lost. An earlier move that arrives after its own wait gave up
// signals too, and is passed over.
std::optional<PerformanceClock::time_point> awaitArrival(const Echo& echo, ULONG_PTR tag,
                                                         PerformanceClock::time_point deadline) {
    const auto giveUp = std::min(deadline, PerformanceClock::now() + std::chrono::seconds(1));
    for (;;) {
        const DWORD limitMs = msUntil(giveUp);
        if (limitMs == 0 || WaitForSingleObject(echo.arrived.get(), limitMs) != WAIT_OBJECT_0) return std::nullopt;
        if (echo.arrivedTag.load(std::memory_order_acquire) == tag)
            return momentOfTicks(echo.arrivedAt.load(std::memory_order_relaxed));
    }
}

}  // namespace

HookFacts probeHooks(int trips, PerformanceClock::time_point deadline) {
    HookFacts facts;
    Echo echo;
    if (!echo.arrived) return facts;
    EchoProcedure procedure(echo);
    InputHookThread thread;  // goes first: no call of the procedure after that
    // Each hook alone first, so the report tells which one the system refused.
    facts.mouseInstalled = thread.attach(HookSlot::capture, procedure, HookKinds{true, false});
    facts.keyboardInstalled = thread.attach(HookSlot::activityKeys, procedure, HookKinds{false, true});
    thread.detach(HookSlot::activityKeys);
    if (!facts.mouseInstalled || !facts.keyboardInstalled ||
        !thread.attach(HookSlot::capture, procedure, HookKinds{true, true}))
        return facts;

    for (int trip = 1; trip <= trips; ++trip) {
        if (msUntil(deadline) == 0) break;
        const ULONG_PTR tag = kTagBase + static_cast<ULONG_PTR>(trip);
        echo.awaited.store(tag, std::memory_order_release);
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dwFlags = MOUSEEVENTF_MOVE;  // relative, dx = dy = 0
        move.mi.dwExtraInfo = tag;
        const auto sentAt = PerformanceClock::now();
        if (SendInput(1, &move, sizeof move) != 1) break;
        ++facts.sent;
        if (const auto arrivedAt = awaitArrival(echo, tag, deadline))
            facts.roundTrips.push_back(std::max(*arrivedAt - sentAt, Ticks::zero()));
    }
    return facts;
}

}  // namespace vorsk
