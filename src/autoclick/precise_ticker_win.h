// The auto-clicker's clock `时钟_连点`: a worker thread that waits on a high-resolution waitable
// timer and posts a tick message to a window at the interval asked for, down to 1 ms, which a
// window timer (10 ms at best, about 15.6 ms by default) cannot do.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace vorsk {

// Owns a kernel handle; closes it when it goes.
class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE h) : h_(h) {}
    ~KernelHandle() { reset(); }
    KernelHandle(KernelHandle&& other) noexcept : h_(other.release()) {}
    KernelHandle& operator=(KernelHandle&& other) noexcept {
        if (this != &other) {
            reset();
            h_ = other.release();
        }
        return *this;
    }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    HANDLE release() {
        HANDLE h = h_;
        h_ = nullptr;
        return h;
    }
    void reset() {
        if (h_) CloseHandle(h_);
        h_ = nullptr;
    }

private:
    HANDLE h_ = nullptr;
};

class PreciseTicker {
public:
    // Posts `message` with wParam `id` to `window` every `intervalMs` milliseconds (at least 1),
    // the first one interval from now, until the ticker is destroyed. At most one message is
    // pending: ticks that fall due before the window has called tickHandled() for the last one
    // are counted, and the window takes them all with takeTicks() at its next message. The count
    // stops at what falls due in kLateLimitFloorMs (one tick for intervals of that length or
    // more), so a stalled GUI thread never finds a flood of ticks when it wakes, while a GUI
    // thread that wakes a few milliseconds late on a loaded machine still keeps the pace.
    PreciseTicker(HWND window, UINT message, WPARAM id, int intervalMs);
    ~PreciseTicker();  // stops and joins the worker; no tick is posted after it returns
    PreciseTicker(const PreciseTicker&) = delete;
    PreciseTicker& operator=(const PreciseTicker&) = delete;

    // False when the worker could not be started (no tick will come).
    bool running() const { return worker_.joinable(); }
    // Which timer the worker waits on: a high-resolution one, a standard one with the system's
    // timer period raised to 1 ms, or none (sliced waits on the stop event).
    enum class TimerKind { highResolution, standardAt1ms, none };
    TimerKind timerKind() const { return timerKind_; }

    // On the window's thread, at a tick message: the ticks due since the last call (0 to
    // maxOwedTicks()).
    int takeTicks() { return owed_.exchange(0, std::memory_order_acq_rel); }
    // On the window's thread once the ticks are handled: the next message may be posted, and is
    // at once when ticks fell due meanwhile.
    void tickHandled() noexcept;
    int maxOwedTicks() const { return maxOwed_; }

    static constexpr int kLateLimitFloorMs = 20;

private:
    void run() noexcept;
    // Waits until `until` (100 ns units of the performance counter); false when the ticker is to
    // stop.
    bool waitUntil(std::int64_t until) noexcept;
    // Posts the tick message unless one is pending.
    void post() noexcept;

    HWND window_;
    UINT message_;
    WPARAM id_;
    std::int64_t interval100ns_;
    KernelHandle stop_;
    KernelHandle timer_;
    TimerKind timerKind_ = TimerKind::none;
    bool periodRaised_ = false;
    int maxOwed_ = 1;
    std::atomic<bool> pending_{false};
    std::atomic<int> owed_{0};
    std::thread worker_;
};

}  // namespace vorsk
