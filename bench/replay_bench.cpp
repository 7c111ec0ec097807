// Replay timing as another process sees it. A child copy of this program holds low-level keyboard
// hooks and stamps every key event with the performance counter; the parent replays recordings
// through the player's worker with the system's input and compares.
//
//   fidelity: 2,000 key events (F13 down and up) with waits of 1 to 20 ms, one pass (under load:
//             four rounds of 500, the bare loop and the player taking turns). Per event,
//             the gap the probe saw before it minus the wait recorded before it; and the whole
//             replay against the sum of the waits. Split into its parts: how late the sender woke (the key call's start
//             against the due moment) and how long the event took from that call to the probe.
//   stop:     an endless replay that holds a key 9 ms of every 10 stopped at a random moment, many
//             times; for the stops that found the key held, from the stop request to its release
//             seen by the probe.
//             Beside each, the floor: this thread releasing a key it holds with one bare call.
//   baseline: in the same run, the machine's own jitter: Sleep(n) and a bare waitable-timer wait
//             of n ms, n from 1 to 20, overshoot measured on the counter; and the same 2,000 events
//             from a bare loop of timer waits and key calls.
//
// --load: one busy thread per core at normal priority for the whole run; the goals are then
// ratios to the bare loop of the same run (median and p90 at most 1.25 times) and a stop p90 of
// at most 5 ms.
// --speed S: the player replays at S times the recorded pace, the bare loop waits the same scaled
// waits; the goals are then the ratios to the bare loop (1.25) and the total within 0.5 % of the
// sum of the waits divided by S.
// --safety N: instead of the above, the safety stop ("回放或连点时，动鼠标或按键就停止"): an endless replay
// holding a key 9 ms of every 10, the user's device-level move (xdotool, a Linux program, started
// through Wine's start /unix) at a random moment, and from that move as the probe saw it to the
// replay's last event the probe saw, N times; goal p90 at most 5 ms quiet.
// VORSK_BENCH_NO_HOOK=1: the player replays without the mode keys' keyboard hook in this process
// (which the main window has while a replay runs), to show what that hook costs each event.
// Usage: replay_bench [EVENTS] [STOPS] [--load] [--speed S] (defaults 2000, 30, 1)
//        replay_bench --safety N [--load]
//        replay_bench --probe LOG READY DONE   (the child; started by the parent)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/wide.h"
#include "hotkeys/mode_key_hook_win.h"
#include "hotkeys/safety_stop_hook_win.h"
#include "input/cursor_reporting_input.h"
#include "input/input_hook_thread_win.h"
#include "input/system_input_win.h"
#include "input/timing_win.h"
#include "playback/playback_run.h"
#include "playback/playback_worker_win.h"
#include "busy_load.h"
#include "quantile.h"

namespace {

using vorsk::bench::quantile;

// The program's clock as a plain tick count.
std::int64_t counterTicks() { return vorsk::tickCount(vorsk::PerformanceClock::now()); }
vorsk::PerformanceClock::time_point moment(std::int64_t ticks) { return vorsk::momentOfTicks(ticks); }

// While the program replays, its keyboard hook watches the mode's keys, and every key the replay
// sends waits for it: the player's side measures with it in place, as the main window has it.
struct ModeKeysWatched {
    vorsk::ModeKeyHook hook{nullptr, WM_APP};
    vorsk::InputHookThread thread;  // goes first: no call of the hook after that
    ModeKeysWatched() {
        hook.setState({vorsk::HotkeyMode::recordReplay, false, true});
        if (!thread.attach(vorsk::HookSlot::activityKeys, hook, vorsk::HookKinds{false, true}))
            std::printf("the mode keys' hook could not be installed\n");
    }
};

// ---- the probe (child process) ----

struct Seen {
    std::int64_t ticks;
    DWORD message;
    DWORD vk;
};
std::vector<Seen>* seenLog = nullptr;  // the child's hook procedure reaches its log through this

LRESULT CALLBACK keyboardHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && seenLog) {
        const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        seenLog->push_back({counterTicks(), static_cast<DWORD>(wParam), k->vkCode});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Device-level cursor moves (not injected), as the user's hand makes them: logged with vk 0.
LRESULT CALLBACK mouseHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && seenLog && wParam == WM_MOUSEMOVE) {
        const auto* m = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        if (!(m->flags & LLMHF_INJECTED)) seenLog->push_back({counterTicks(), WM_MOUSEMOVE, 0});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int runProbe(const std::wstring& logPath, const std::wstring& readyName, const std::wstring& doneName) {
    std::vector<Seen> log;
    log.reserve(1 << 20);
    seenLog = &log;
    const HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardHook, GetModuleHandleW(nullptr), 0);
    if (!hook) return 2;
    const HHOOK mouse = SetWindowsHookExW(WH_MOUSE_LL, mouseHook, GetModuleHandleW(nullptr), 0);
    const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, readyName.c_str());
    const HANDLE done = OpenEventW(SYNCHRONIZE, FALSE, doneName.c_str());
    if (!ready || !done) return 3;
    // The measuring tool's own wake-up is not the player's: the hook thread goes first where the
    // system honours priorities (Wine 8 does not; measured no different there).
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    SetEvent(ready);
    for (;;) {
        const DWORD r = MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) break;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    UnhookWindowsHookEx(hook);
    if (mouse) UnhookWindowsHookEx(mouse);
    std::FILE* f = _wfopen(logPath.c_str(), L"w");
    if (!f) return 4;
    for (const Seen& s : log)
        std::fprintf(f, "%lld %lu %lu\n", static_cast<long long>(s.ticks), s.message, s.vk);
    std::fclose(f);
    return 0;
}

// ---- the parent ----

class ProbeProcess {
public:
    explicit ProbeProcess(int index) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(index);
        log_ = std::wstring(temp) + L"replay-bench-" + tag + L".log";
        const std::wstring readyName = L"VorskReplayBenchReady-" + tag;
        const std::wstring doneName = L"VorskReplayBenchDone-" + tag;
        ready_ = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
        done_ = CreateEventW(nullptr, TRUE, FALSE, doneName.c_str());
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring cmd = L"\"" + std::wstring(self) + L"\" --probe \"" + log_ + L"\" " + readyName + L" " + doneName;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (!CreateProcessW(self, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) return;
        const HANDLE both[2] = {ready_, pi_.hProcess};
        ok_ = WaitForMultipleObjects(2, both, FALSE, 30000) == WAIT_OBJECT_0;
    }
    ~ProbeProcess() {
        if (pi_.hProcess) {
            SetEvent(done_);
            if (WaitForSingleObject(pi_.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(pi_.hProcess, 1);
            CloseHandle(pi_.hProcess);
            CloseHandle(pi_.hThread);
        }
        CloseHandle(ready_);
        CloseHandle(done_);
        DeleteFileW(log_.c_str());
    }
    bool ok() const { return ok_; }
    // Ends the probe and reads what it saw.
    std::vector<Seen> finish() {
        SetEvent(done_);
        WaitForSingleObject(pi_.hProcess, 60000);
        std::vector<Seen> out;
        std::FILE* f = _wfopen(log_.c_str(), L"r");
        if (!f) return out;
        long long t;
        unsigned long m, vk;
        while (std::fscanf(f, "%lld %lu %lu", &t, &m, &vk) == 3) out.push_back({t, static_cast<DWORD>(m), static_cast<DWORD>(vk)});
        std::fclose(f);
        return out;
    }

private:
    std::wstring log_;
    HANDLE ready_ = nullptr;
    HANDLE done_ = nullptr;
    PROCESS_INFORMATION pi_{};
    bool ok_ = false;
};

double ticksToMs(std::int64_t t) { return static_cast<double>(t) / 10000.0; }

vorsk::RecordedEvent key(int type, int waitMs) {
    vorsk::RecordedEvent e;
    e.source = 2;
    e.eventType = type;
    e.keyCode = VK_F13;
    e.waitMs = waitMs;
    return e;
}

void baseline(std::mt19937& rng) {
    std::uniform_int_distribution<int> ms(1, 20);
    std::vector<double> sleepOver, timerOver;
    vorsk::PreciseWaiter waiter;
    const vorsk::TimerPeriod period = vorsk::raiseTimerPeriod(1);
    for (int i = 0; i < 300; ++i) {
        const int n = ms(rng);
        std::int64_t t0 = counterTicks();
        Sleep(static_cast<DWORD>(n));
        sleepOver.push_back(ticksToMs(counterTicks() - t0) - n);
        t0 = counterTicks();
        waiter.waitUntil(moment(t0 + n * vorsk::kTicksPerMs));
        timerOver.push_back(ticksToMs(counterTicks() - t0) - n);
    }
    std::printf("baseline  Sleep(n) overshoot:          median %.3f ms  p90 %.3f ms  max %.3f ms\n",
                quantile(sleepOver, 0.5), quantile(sleepOver, 0.9), quantile(sleepOver, 1.0));
    std::printf("baseline  timer wait overshoot (%s): median %.3f ms  p90 %.3f ms  max %.3f ms\n",
                waiter.timerKind() == vorsk::TimerKind::highResolution ? "high-res" : "standard",
                quantile(timerOver, 0.5), quantile(timerOver, 0.9), quantile(timerOver, 1.0));
}

struct Sent {
    std::int64_t before, after;
};

// The system's input, with the moment each key call began and ended.
class StampingInput final : public vorsk::InputSink {
public:
    explicit StampingInput(std::size_t n) { sent.reserve(n); }
    void moveCursor(int x, int y) override { inner_.moveCursor(x, y); }
    void mouseButton(int button, int action) override { inner_.mouseButton(button, action); }
    void turnWheel(int distance) override { inner_.turnWheel(distance); }
    void turnHorizontalWheel(int distance) override { inner_.turnHorizontalWheel(distance); }
    void strikeKey(int virtualKey, int action) override {
        const std::int64_t before = counterTicks();
        inner_.strikeKey(virtualKey, action);
        const std::int64_t after = counterTicks();
        const std::lock_guard lock(mutex_);  // the replay's thread and a stopping thread both send
        sent.push_back({before, after});
    }
    int strikeKeyCombination(std::span<const int> keys) override { return inner_.strikeKeyCombination(keys); }
    std::vector<Sent> sent;

private:
    vorsk::SystemInput inner_;
    std::mutex mutex_;
};

struct Spread {
    double median = 0, p90 = 0;
};
Spread spreadOf(const std::vector<double>& v) { return {quantile(v, 0.5), quantile(v, 0.9)}; }

// The samples of one or more replays; `summarise` computes the figures from all of them.
struct Fidelity {
    std::vector<double> errors, lateSamples, lateErrors, deliverySamples, deliveryErrors;
    double median = 0, p90 = 0, max = 0, driftPercent = 0, total = 0, sumWaits = 0;
    Spread late, lateError, delivery, deliveryError;
    bool ok = false;
    int rounds = 0;

    void add(const Fidelity& round) {
        for (auto [to, from] : {std::pair{&errors, &round.errors}, {&lateSamples, &round.lateSamples},
                                {&lateErrors, &round.lateErrors}, {&deliverySamples, &round.deliverySamples},
                                {&deliveryErrors, &round.deliveryErrors}})
            to->insert(to->end(), from->begin(), from->end());
        total += round.total;
        sumWaits += round.sumWaits;
        ok = round.ok && (rounds == 0 || ok);
        ++rounds;
    }
    void summarise() {
        median = quantile(errors, 0.5);
        p90 = quantile(errors, 0.9);
        max = quantile(errors, 1.0);
        driftPercent = sumWaits > 0 ? 100.0 * std::abs(total - sumWaits) / sumWaits : 0;
        late = spreadOf(lateSamples);
        lateError = spreadOf(lateErrors);
        delivery = spreadOf(deliverySamples);
        deliveryError = spreadOf(deliveryErrors);
    }
};

// One replay of `events` seen by a fresh probe: through the player's worker, or (`bare`) through a
// plain loop of timer waits and key calls on its own thread: what the timer alone allows.
Fidelity replaySeen(const vorsk::EventList& events, bool bare, int probeIndex, double speed) {
    Fidelity f;
    ProbeProcess probe(probeIndex);
    if (!probe.ok()) {
        std::printf("the probe did not start\n");
        return f;
    }
    StampingInput input(events.size());
    if (bare) {
        std::thread loop([&] {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
            SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
            vorsk::PreciseWaiter waiter;
            std::int64_t start = 0, sumMs = 0;
            for (std::size_t i = 0; i < events.size(); ++i) {
                if (i > 0) {
                    sumMs += events[i].waitMs;
                    waiter.waitUntil(moment(start + std::llround(static_cast<double>(sumMs) * vorsk::kTicksPerMs / speed)));
                }
                input.strikeKey(VK_F13, events[i].eventType == 257 ? vorsk::kKeyUp : vorsk::kKeyDown);
                if (i == 0) start = counterTicks();
            }
        });
        loop.join();
    } else {
        vorsk::SharedPlaybackSettings settings;
        settings.store(vorsk::PlaybackSettings{1, false, false, 0, 0, speed});
        std::optional<ModeKeysWatched> watched;
        if (!std::getenv("VORSK_BENCH_NO_HOOK")) watched.emplace();
        vorsk::PlaybackWorker worker(events, settings, input, nullptr, 0, 0);
        if (!worker.start()) return f;
        worker.join();
    }
    std::vector<Seen> seen = probe.finish();
    std::erase_if(seen, [](const Seen& s) { return s.vk != VK_F13; });
    if (seen.size() != events.size() || input.sent.size() != events.size()) {
        std::printf("the probe saw %zu of %zu events\n", seen.size(), events.size());
        return f;
    }
    std::vector<double>& errors = f.errors;
    std::vector<double>& late = f.lateSamples;
    std::vector<double>& lateError = f.lateErrors;
    std::vector<double>& delivery = f.deliverySamples;
    std::vector<double>& deliveryError = f.deliveryErrors;
    const std::int64_t start = input.sent[0].after;
    std::int64_t sumMs = 0;
    // The gap before each event against the wait recorded before it, scaled; the first event's own
    // wait (from the start) is no gap between two events.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        const double gap = ticksToMs(seen[i].ticks - seen[i - 1].ticks);
        errors.push_back(std::abs(gap - events[i].waitMs / speed));
        f.sumWaits += events[i].waitMs / speed;
        sumMs += events[i].waitMs;
        const std::int64_t due = start + std::llround(static_cast<double>(sumMs) * vorsk::kTicksPerMs / speed);
        late.push_back(ticksToMs(input.sent[i].before - due));
        delivery.push_back(ticksToMs(seen[i].ticks - input.sent[i].before));
    }
    for (std::size_t i = 1; i < late.size(); ++i) {
        lateError.push_back(std::abs(late[i] - late[i - 1]));
        deliveryError.push_back(std::abs(delivery[i] - delivery[i - 1]));
    }
    f.total = ticksToMs(seen.back().ticks - seen.front().ticks);
    f.ok = true;
    f.summarise();
    return f;
}

// Where the error arises: the sender waking late (call began minus due moment) and the delivery
// (probe's stamp minus call began); each as it is, and as it changes from one event to the next.
void printParts(const Fidelity& f) {
    std::printf("          parts: wake-up late median %.3f ms p90 %.3f ms (change median %.3f p90 %.3f); "
                "call to probe median %.3f ms p90 %.3f ms (change median %.3f p90 %.3f)\n",
                f.late.median, f.late.p90, f.lateError.median, f.lateError.p90, f.delivery.median, f.delivery.p90,
                f.deliveryError.median, f.deliveryError.p90);
}

bool fidelity(std::mt19937& rng, int count, bool underLoad, double speed) {
    std::uniform_int_distribution<int> ms(1, 20);
    // Under load the machine's state drifts over a run, so the bare loop and the player take turns
    // in rounds of a share of the events each, and each side's samples are pooled: neither gets the
    // quieter minute.
    const int rounds = underLoad ? 4 : 1;
    Fidelity bare, player;
    for (int round = 0; round < rounds; ++round) {
        vorsk::EventList events;
        for (int i = 0; i < count / rounds; ++i) events.push_back(key(i % 2 ? 257 : 256, ms(rng)));
        bare.add(replaySeen(events, true, 1, speed));
        player.add(replaySeen(events, false, 3, speed));
        if (!bare.ok || !player.ok) return false;
    }
    bare.summarise();
    player.summarise();
    std::printf("baseline  bare timer+SendInput loop, %d events: interval error median %.3f ms  p90 %.3f ms  "
                "max %.3f ms; total off by %.3f %%\n",
                count, bare.median, bare.p90, bare.max, bare.driftPercent);
    printParts(bare);
    // The waits do not spin, so the median is held against what the timer alone gives in this run.
    const double medianRatio = bare.median > 0 ? player.median / bare.median : 0;
    const double p90Ratio = bare.p90 > 0 ? player.p90 / bare.p90 : 0;
    const bool ratioGoals = underLoad || speed != 1.0;
    std::printf("fidelity  player, %d events at %.2f x speed: interval error median %.3f ms, %.2f x the bare loop's "
                "(limit 1.25)  p90 %.3f ms, %.2f x the bare loop's (limit %s)  max %.3f ms\n",
                count, speed, player.median, medianRatio, player.p90, p90Ratio, ratioGoals ? "1.25 x" : "1 ms", player.max);
    printParts(player);
    std::printf("fidelity  player total %.1f ms for (scaled) waits summing to %.1f ms: off by %.3f %% (limit 0.5 %%)\n",
                player.total, player.sumWaits, player.driftPercent);
    const bool p90Ok = ratioGoals ? p90Ratio <= 1.25 : player.p90 <= 1.0;
    return medianRatio <= 1.25 && p90Ok && player.driftPercent <= 0.5;
}

bool stopLatency(std::mt19937& rng, int stops, bool underLoad) {
    std::uniform_int_distribution<int> after(20, 120);
    ProbeProcess probe(2);
    if (!probe.ok()) {
        std::printf("stop: the probe did not start\n");
        return false;
    }
    // Each event is sent after its wait: the key goes down 1 ms into a cycle and stays down for the
    // 9 ms before its release, so nine stops in ten find it held and have a release to measure.
    const vorsk::EventList events{key(256, 1), key(257, 9)};
    vorsk::SharedPlaybackSettings settings;
    settings.store(vorsk::PlaybackSettings{1, true, false, 0, 0});
    StampingInput input(100000);
    // Trials alternate: a replay stopped by the player, and the floor of the same machine at the
    // same moment: this thread itself holds F13 and releases it at a random moment (one key call
    // from a thread that is awake, straight to the probe).
    struct Trial {
        bool bare;
        std::int64_t start, stop;
    };
    std::vector<Trial> trials;
    std::vector<double> stopCalls;  // how long the stop request itself took (the release is sent in it)
    vorsk::PreciseWaiter pause;
    for (int i = 0; i < stops; ++i) {
        {
            const ModeKeysWatched watched;
            Trial t{false, counterTicks(), 0};
            vorsk::PlaybackWorker worker(events, settings, input, nullptr, 0, 0);
            if (!worker.start()) return false;
            pause.waitFor(std::chrono::milliseconds(after(rng)));
            t.stop = counterTicks();
            worker.requestStop();
            stopCalls.push_back(ticksToMs(counterTicks() - t.stop));
            worker.join();
            trials.push_back(t);
        }
        pause.waitFor(std::chrono::milliseconds(50));  // a quiet gap between the trials
        {
            Trial t{true, counterTicks(), 0};
            input.strikeKey(VK_F13, vorsk::kKeyDown);
            pause.waitFor(std::chrono::milliseconds(after(rng)));
            t.stop = counterTicks();
            input.strikeKey(VK_F13, vorsk::kKeyUp);
            trials.push_back(t);
        }
        pause.waitFor(std::chrono::milliseconds(50));
    }
    const std::vector<Seen> seen = probe.finish();
    std::vector<double> latencies, floor;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        const std::int64_t from = trials[i].stop;
        const std::int64_t to = i + 1 < trials.size() ? trials[i + 1].start : INT64_MAX;
        std::int64_t last = from;
        for (const Seen& s : seen)
            if (s.vk == VK_F13 && s.ticks >= from && s.ticks < to) last = std::max(last, s.ticks);
        // A stop that came while nothing was held has nothing to release: only stops that
        // released a key count, for the player as for the floor.
        if (last > from) (trials[i].bare ? floor : latencies).push_back(ticksToMs(last - from));
        if (std::getenv("VORSK_BENCH_TRACE") && !trials[i].bare && (ticksToMs(last - from) > 5 || last == from)) {
            std::printf("trace stop %zu:", i);
            for (const Seen& s : seen)
                if (s.vk == VK_F13 && s.ticks >= from - 10 * vorsk::kTicksPerMs && s.ticks < to)
                    std::printf(" %s@%.2f", s.message == WM_KEYUP ? "up" : "down", ticksToMs(s.ticks - from));
            std::printf(" | calls:");
            for (const Sent& c : input.sent)
                if (c.after >= from - 10 * vorsk::kTicksPerMs && c.before < to)
                    std::printf(" [%.2f..%.2f]", ticksToMs(c.before - from), ticksToMs(c.after - from));
            std::printf("\n");
        }
    }
    const double median = quantile(latencies, 0.5);
    const double p90 = quantile(latencies, 0.9);
    std::printf("stop      %zu of %d stops released the held key: request to release seen median %.3f ms%s  p90 %.3f ms%s  "
                "max %.3f ms\n",
                latencies.size(), stops, median, underLoad ? "" : " (limit 5)", p90, underLoad ? " (limit 5)" : "",
                quantile(latencies, 1.0));
    std::printf("          parts: the stop call (which sends the releases) median %.3f ms  p90 %.3f ms  max %.3f ms\n",
                quantile(stopCalls, 0.5), quantile(stopCalls, 0.9), quantile(stopCalls, 1.0));
    std::printf("baseline  floor: a key released by a bare call at a random moment, %zu times: to the probe median %.3f ms  "
                "p90 %.3f ms  max %.3f ms; the player's stop p90 is %.2f x it\n",
                floor.size(), quantile(floor, 0.5), quantile(floor, 0.9), quantile(floor, 1.0),
                quantile(floor, 0.9) > 0 ? p90 / quantile(floor, 0.9) : 0.0);
    return (underLoad ? p90 : median) <= 5.0;
}

// The window the safety stop posts its take-over to; the moment it arrived.
std::int64_t tookOverAt = 0;
LRESULT CALLBACK tookOverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 4) {
        tookOverAt = counterTicks();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A device-level move by `dx` pixels, as a hand on the mouse makes it: xdotool through start /unix.
bool moveLikeAUser(int dx) {
    std::wstring cmd = L"start.exe /unix /usr/bin/xdotool mousemove_relative -- " + std::to_wstring(dx) + L" 0";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::printf("safety: xdotool could not be started (%lu)\n", GetLastError());
        return false;
    }
    CloseHandle(pi.hThread);
    if (_wgetenv(L"VORSK_BENCH_TRACE")) {
        WaitForSingleObject(pi.hProcess, 5000);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        std::printf("trace: the move's process ended with %lu\n", code);
    }
    CloseHandle(pi.hProcess);
    return true;
}

bool safetyStopLatency(std::mt19937& rng, int trials, bool underLoad) {
    std::uniform_int_distribution<int> after(50, 150);
    ProbeProcess probe(4);
    if (!probe.ok()) {
        std::printf("safety: the probe did not start\n");
        return false;
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = tookOverProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VorskSafetyBench";
    RegisterClassW(&wc);
    const HWND window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    // Wine turns X pointer motion into input only over a window of its own: the moves happen over
    // this one.
    WNDCLASSW surfaceClass{};
    surfaceClass.lpfnWndProc = DefWindowProcW;
    surfaceClass.hInstance = wc.hInstance;
    surfaceClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    surfaceClass.lpszClassName = L"VorskSafetyBenchSurface";
    RegisterClassW(&surfaceClass);
    const HWND surface = CreateWindowExW(WS_EX_TOPMOST, surfaceClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 100, 100, 400,
                                         300, nullptr, nullptr, wc.hInstance, nullptr);
    SetCursorPos(300, 250);
    vorsk::SafetyStopHook hook(WM_APP + 4);
    hook.setWindow(window);
    vorsk::InputHookThread hooks;
    StampingInput stamping(100000);
    vorsk::CursorReportingInput input(stamping, [&hook](int x, int y) { hook.cursorPlaced({x, y}); });
    const vorsk::EventList events{key(256, 1), key(257, 9)};
    vorsk::SharedPlaybackSettings settings;
    settings.store(vorsk::PlaybackSettings{1, true, false, 0, 0});
    std::vector<std::int64_t> stops;   // when each take-over was handled
    std::vector<std::int64_t> starts;  // when each trial's replay began
    vorsk::PreciseWaiter pause;
    int missed = 0;
    for (int i = 0; i < trials; ++i) {
        hook.arm(vorsk::HotkeyMode::recordReplay, vorsk::ModeKeyChoice{});
        if (!hooks.attach(vorsk::HookSlot::userInput, hook, vorsk::HookKinds{true, true})) {
            std::printf("safety: the hook could not be installed\n");
            return false;
        }
        tookOverAt = 0;
        starts.push_back(counterTicks());
        vorsk::PlaybackWorker worker(events, settings, input, nullptr, 0, 0);
        if (!worker.start()) return false;
        pause.waitFor(std::chrono::milliseconds(after(rng)));
        moveLikeAUser(i % 2 ? -20 : 20);
        // As the main window does: the take-over arrives as a message, and the stop follows.
        const std::int64_t limit = counterTicks() + 3000 * vorsk::kTicksPerMs;
        while (tookOverAt == 0 && counterTicks() < limit) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
        worker.requestStop();
        worker.join();
        hooks.detach(vorsk::HookSlot::userInput);
        if (tookOverAt == 0) ++missed;
        stops.push_back(tookOverAt);
        pause.waitFor(std::chrono::milliseconds(100));
    }
    const std::vector<Seen> seen = probe.finish();
    DestroyWindow(window);
    DestroyWindow(surface);
    // Per trial: the first device move the probe saw, and the last replayed key after it.
    std::vector<double> latencies;
    std::size_t next = 0;
    for (std::size_t t = 0; t < stops.size(); ++t) {
        if (stops[t] == 0) continue;
        std::int64_t move = 0;
        for (; next < seen.size() && seen[next].ticks <= stops[t]; ++next)
            if (seen[next].vk == 0 && move == 0) move = seen[next].ticks;
        if (move == 0) continue;
        std::int64_t last = move;
        const std::int64_t until = t + 1 < starts.size() ? starts[t + 1] : INT64_MAX;
        for (const Seen& s : seen)
            if (s.vk == VK_F13 && s.ticks >= move && s.ticks < until) last = std::max(last, s.ticks);
        latencies.push_back(ticksToMs(last - move));
    }
    const double p90 = quantile(latencies, 0.9);
    const auto moves = std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.vk == 0; });
    std::printf("safety    the probe saw %lld device moves\n", static_cast<long long>(moves));
    std::printf("safety    %zu of %d trials measured (%d without a take-over): device move to the replay's last event "
                "median %.3f ms  p90 %.3f ms (limit 5%s)  max %.3f ms\n",
                latencies.size(), trials, missed, quantile(latencies, 0.5), p90, underLoad ? ", quiet only" : "",
                quantile(latencies, 1.0));
    return missed == 0 && !latencies.empty() && (underLoad || p90 <= 5.0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // A child never falls through to the parent's work (it would start probes of its own).
    if (argc > 1 && std::wstring(argv[1]) == L"--probe")
        return argc >= 5 ? runProbe(argv[2], argv[3], argv[4]) : 2;
    const bool load = vorsk::bench::takeLoadFlag(argc, argv);
    double speed = 1.0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::wstring(argv[i]) != L"--speed") continue;
        speed = _wtof(argv[i + 1]);
        std::copy(argv + i + 2, argv + argc, argv + i);
        argc -= 2;
        break;
    }
    if (!(speed >= 0.1 && speed <= 10)) {
        std::printf("--speed must lie between 0.1 and 10\n");
        return 2;
    }
    const int count = argc > 1 ? std::max(2, _wtoi(argv[1])) : 2000;
    const int stops = argc > 2 ? std::max(1, _wtoi(argv[2])) : 30;
    const vorsk::bench::BusyLoad busy(load);
    if (load) std::printf("under load: %zu busy threads at normal priority\n", busy.threads());
    std::mt19937 rng(20240);
    if (argc > 2 && std::wstring(argv[1]) == L"--safety") {
        const bool ok = safetyStopLatency(rng, std::max(1, _wtoi(argv[2])), load);
        std::printf("%s\n", ok ? "within limits" : "OUTSIDE LIMITS");
        return ok ? 0 : 1;
    }
    baseline(rng);
    const bool fid = fidelity(rng, count, load, speed);
    const bool stop = stopLatency(rng, stops, load);
    std::printf("%s\n", fid && stop ? "within limits" : "OUTSIDE LIMITS");
    return fid && stop ? 0 : 1;
}
