// Load for the benchmarks' "under load" runs: one thread per core that spins at normal priority,
// as a build or a game beside the program would, from construction until destruction.
#pragma once

#include <algorithm>
#include <atomic>
#include <string_view>
#include <thread>
#include <vector>

namespace vorsk::bench {

class BusyLoad {
public:
    explicit BusyLoad(bool on) {
        if (!on) return;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            threads_.emplace_back([this] {
                unsigned long long spins = 0;
                while (!stop_.load(std::memory_order_relaxed)) ++spins;
                sink_.fetch_add(spins, std::memory_order_relaxed);
            });
    }
    ~BusyLoad() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;
    std::size_t threads() const { return threads_.size(); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<unsigned long long> sink_{0};  // keeps the spinning from being optimised away
    std::vector<std::thread> threads_;
};

// Takes "--load" out of the arguments; whether it was there.
template <class Char>
bool takeLoadFlag(int& argc, Char** argv) {
    const auto isLoad = [](const Char* a) {
        const Char flag[] = {'-', '-', 'l', 'o', 'a', 'd', 0};
        return std::basic_string_view<Char>(a) == std::basic_string_view<Char>(flag);
    };
    const int before = argc;
    argc = static_cast<int>(std::remove_if(argv + 1, argv + argc, isLoad) - argv);
    return argc != before;
}

}  // namespace vorsk::bench
