#include "autoclick/precise_ticker_win.h"

#include <mmsystem.h>

#include <algorithm>

#include "autoclick/precise_ticker_schedule.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace vorsk {

namespace {

// The performance counter in 100 ns units, the unit of SetWaitableTimer.
std::int64_t now100ns() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart / frequency * 10'000'000 + t.QuadPart % frequency * 10'000'000 / frequency;
}

// A wake-up this close to the due time counts as on time; waiting for less is not worth a
// timer round trip.
constexpr std::int64_t kOnTime100ns = 500;  // 50 µs

}  // namespace

PreciseTicker::PreciseTicker(HWND window, UINT message, WPARAM id, int intervalMs)
    : window_(window),
      message_(message),
      id_(id),
      interval100ns_(std::int64_t{std::max(intervalMs, 1)} * 10'000) {
    maxOwed_ = static_cast<int>(std::max<std::int64_t>(1, std::int64_t{kLateLimitFloorMs} * 10'000 / interval100ns_));
    stop_ = KernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stop_) return;
    // High-resolution timers exist from Windows 10 1803; elsewhere the flag is refused and a
    // standard timer, with the system timer period at 1 ms while the ticker lives, does the job.
    timer_ = KernelHandle(
        CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS));
    if (timer_) {
        timerKind_ = TimerKind::highResolution;
    } else {
        timer_ = KernelHandle(CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
        periodRaised_ = timeBeginPeriod(1) == TIMERR_NOERROR;
        timerKind_ = timer_ ? TimerKind::standardAt1ms : TimerKind::none;
    }
    try {
        worker_ = std::thread([this] { run(); });
    } catch (...) {
        // No thread, no ticks: running() tells the caller.
    }
}

PreciseTicker::~PreciseTicker() {
    if (worker_.joinable()) {
        SetEvent(stop_.get());
        worker_.join();
    }
    if (periodRaised_) timeEndPeriod(1);
}

void PreciseTicker::post() noexcept {
    if (pending_.exchange(true, std::memory_order_acq_rel)) return;
    if (!PostMessageW(window_, message_, id_, 0)) pending_.store(false, std::memory_order_release);
}

void PreciseTicker::tickHandled() noexcept {
    pending_.store(false, std::memory_order_release);
    if (owed_.load(std::memory_order_acquire) > 0) post();
}

bool PreciseTicker::waitUntil(std::int64_t until) noexcept {
    for (;;) {
        const std::int64_t wait = until - now100ns();
        if (wait <= kOnTime100ns) return WaitForSingleObject(stop_.get(), 0) != WAIT_OBJECT_0;
        DWORD result;
        LARGE_INTEGER relative;
        relative.QuadPart = -wait;
        if (timer_ && SetWaitableTimer(timer_.get(), &relative, 0, nullptr, nullptr, FALSE)) {
            const HANDLE handles[] = {stop_.get(), timer_.get()};
            result = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
        } else {
            timer_.reset();  // sliced waits from now on
            result = WaitForSingleObject(stop_.get(), static_cast<DWORD>((wait + 9'999) / 10'000));
        }
        if (result == WAIT_OBJECT_0 || result == WAIT_FAILED) return false;
        // The timer or the slice ran out: check the clock again, a wake-up may come early.
    }
}

void PreciseTicker::run() noexcept {
    // The worker only waits; a raised priority keeps its wake-ups punctual on a busy machine.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    const std::int64_t lateLimit = tickLateLimit(interval100ns_, std::int64_t{kLateLimitFloorMs} * 10'000);
    std::int64_t due = now100ns() + interval100ns_;
    for (;;) {
        if (!waitUntil(due)) return;
        int owed = owed_.load(std::memory_order_relaxed);
        while (!owed_.compare_exchange_weak(owed, std::min(owed + 1, maxOwed_), std::memory_order_acq_rel)) {
        }
        post();
        due = nextTickDue(due, interval100ns_, now100ns(), lateLimit);
    }
}

}  // namespace vorsk
