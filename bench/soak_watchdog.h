// A hang shows as a step that never ends: the GUI thread names each step it begins, and a thread
// of its own ends the process with a report when no step has begun for too long. A hung GUI
// thread could not report anything itself.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace vorsk::bench {

class Watchdog {
public:
    static constexpr int kHangExitCode = 3;

    explicit Watchdog(std::chrono::seconds limit) : thread_([this, limit] { watch(limit); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void step(std::string what) {
        std::lock_guard lock(mutex_);
        step_ = std::move(what);
        ++steps_;
    }

private:
    void watch(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        for (;;) {
            const unsigned long long seen = steps_;
            if (wake_.wait_for(lock, limit, [&] { return done_ || steps_ != seen; })) {
                if (done_) return;
                continue;
            }
            std::printf("HANG: no progress for %lld s in step \"%s\"\n", static_cast<long long>(limit.count()),
                        step_.c_str());
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), kHangExitCode);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::string step_ = "start";
    unsigned long long steps_ = 0;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace vorsk::bench
