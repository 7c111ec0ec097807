// The auto-click ticker on a message-only window: ticks arrive with the ticker's id, at most one
// is pending until the window has handled it, and none comes once the ticker is gone.
#include "autoclick/precise_ticker_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <memory>

#include "support/message_pump.h"

namespace vorsk {
namespace {

using namespace std::chrono_literals;

constexpr UINT kTick = WM_APP + 7;

// Counts tick messages per id; handles those of the ids it is told to.
class TickSink {
public:
    TickSink() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VorskTickSink";
        RegisterClassExW(&wc);
        hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~TickSink() { DestroyWindow(hwnd_); }
    HWND hwnd() const { return hwnd_; }
    int count(WPARAM id) const {
        const auto it = counts_.find(id);
        return it == counts_.end() ? 0 : it->second;
    }
    // Ticks of this id are handled (acknowledged) by `ticker`; others are only counted.
    void acknowledge(WPARAM id, PreciseTicker* ticker) { acks_[id] = ticker; }

private:
    static LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        auto* self = reinterpret_cast<TickSink*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        if (self && m == kTick) {
            ++self->counts_[wp];
            if (PreciseTicker* t = self->acks_[wp]) {  // as the auto-clicker handles its ticks
                t->takeTicks();
                t->tickHandled();
            }
            return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    }
    HWND hwnd_ = nullptr;
    std::map<WPARAM, int> counts_;
    std::map<WPARAM, PreciseTicker*> acks_;
};

TEST(PreciseTicker, TicksWithItsIdWhileHandled) {
    TickSink sink;
    for (int intervalMs : {1, 5}) {
        PreciseTicker ticker(sink.hwnd(), kTick, intervalMs, std::chrono::milliseconds(intervalMs));
        ASSERT_TRUE(ticker.running());
        EXPECT_NE(ticker.timerKind(), TimerKind::none);
        sink.acknowledge(intervalMs, &ticker);
        EXPECT_TRUE(test::pumpUntil([&] { return sink.count(intervalMs) >= 20; })) << intervalMs << " ms";
        sink.acknowledge(intervalMs, nullptr);
    }
}

TEST(PreciseTicker, OneTickPendingUntilHandledAndNoneAfterTheEnd) {
    TickSink sink;
    auto slow = std::make_unique<PreciseTicker>(sink.hwnd(), kTick, 1, 1ms);  // never acknowledged at first
    PreciseTicker clock(sink.hwnd(), kTick, 2, 1ms);                           // measures the passing time
    sink.acknowledge(2, &clock);

    // Fifty tick messages of the other ticker later (fifty ticks or more), the unhandled one has
    // posted exactly one message and counted its ticks up to the cap, no further.
    ASSERT_TRUE(test::pumpUntil([&] { return sink.count(2) >= 50 && sink.count(1) >= 1; }));
    EXPECT_EQ(sink.count(1), 1);
    const int owed = slow->takeTicks();
    EXPECT_GE(owed, 1);
    EXPECT_LE(owed, 20);  // 20 ms worth of 1 ms ticks at most: no flood after a stall
    EXPECT_EQ(slow->maxOwedTicks(), 20);

    // Handled: it goes on.
    slow->tickHandled();
    sink.acknowledge(1, slow.get());
    ASSERT_TRUE(test::pumpUntil([&] { return sink.count(1) >= 10; }));

    // Destroyed: whatever it posted before is drained, then nothing more comes.
    sink.acknowledge(1, nullptr);
    slow.reset();
    test::pumpUntil([] { return false; }, 0);
    const int final = sink.count(1);
    const int start = sink.count(2);
    ASSERT_TRUE(test::pumpUntil([&] { return sink.count(2) >= start + 50; }));
    EXPECT_EQ(sink.count(1), final);
}

TEST(PreciseTicker, OutlivesItsWindow) {
    // Posting to a window that is gone fails: the ticker goes on counting its ticks, still stops,
    // and nothing of it reaches the window made after.
    auto doomed = std::make_unique<TickSink>();
    auto orphan = std::make_unique<PreciseTicker>(doomed->hwnd(), kTick, 1, 1ms);
    ASSERT_TRUE(test::pumpUntil([&] { return doomed->count(1) >= 1; }));
    doomed.reset();
    TickSink live;
    orphan->takeTicks();
    orphan->tickHandled();
    for (int round = 0; round < 3; ++round)
        ASSERT_TRUE(test::pumpUntil([&] { return orphan->takeTicks() > 0; })) << "round " << round;
    orphan.reset();  // returns: the worker stopped
    test::pumpUntil([] { return false; }, 0);
    EXPECT_EQ(live.count(1), 0);
}

}  // namespace
}  // namespace vorsk
