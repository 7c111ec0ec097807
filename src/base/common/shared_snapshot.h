// Options one thread sets and another reads while it works: one immutable object swapped whole,
// so a reader never sees half of an old choice and half of a new one.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace vorsk {

template <class T>
class SharedSnapshot {
public:
    explicit SharedSnapshot(T initial = T{}) : value_(std::make_shared<const T>(std::move(initial))) {}

    void store(T value) {
        auto next = std::make_shared<const T>(std::move(value));
        const std::lock_guard lock(mutex_);
        value_.swap(next);
    }
    // The latest stored object; it stays as it is however often store() is called meanwhile.
    std::shared_ptr<const T> load() const {
        const std::lock_guard lock(mutex_);
        return value_;
    }

private:
    mutable std::mutex mutex_;  // held only for the pointer's copy or swap
    std::shared_ptr<const T> value_;
};

}  // namespace vorsk
