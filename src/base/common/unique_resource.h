// The move-only owner of a system resource, one template over a traits type per kind: it frees
// what it holds when it goes; get() lends the raw value, release() gives ownership away. Each kind
// keeps a count of the values its owners hold, so that a long run can show whether any kind piles
// up. Portable: the traits of the Win32 kinds are in handles_win.h, others beside their users.
#pragma once

#include <atomic>
#include <utility>

namespace vorsk {

namespace handle_detail {

// Values of one kind held by owners now, across all threads. Relaxed: a count to read, not a
// synchronisation point, and one atomic add beside a system call costs nothing that shows.
template <class Traits>
struct LiveCount {
    static inline std::atomic<long> value{0};
    static void add(long n) noexcept { value.fetch_add(n, std::memory_order_relaxed); }
};

}  // namespace handle_detail

// How many values of the kind `Traits` owners hold now; a value given away by release() is no
// longer counted.
template <class Traits>
long liveResources() noexcept {
    return handle_detail::LiveCount<Traits>::value.load(std::memory_order_relaxed);
}

// `Traits` names the raw type (`pointer`), the value that holds nothing (`empty()`) and how to
// free a held value (`close(p)`, true when the system reports success).
template <class Traits>
class UniqueResource {
public:
    using pointer = typename Traits::pointer;

    UniqueResource() noexcept = default;
    explicit UniqueResource(pointer p) noexcept : p_(p) { taken(p); }
    ~UniqueResource() { reset(); }
    // A move hands the value on: the count stays.
    UniqueResource(UniqueResource&& other) noexcept : p_(std::exchange(other.p_, Traits::empty())) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;

    pointer get() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != Traits::empty(); }
    pointer release() noexcept {
        const pointer old = std::exchange(p_, Traits::empty());
        if (old != Traits::empty()) Count::add(-1);
        return old;
    }
    void reset(pointer p = Traits::empty()) noexcept {
        taken(p);
        const pointer old = std::exchange(p_, p);
        if (old == Traits::empty()) return;
        Count::add(-1);
        Traits::close(old);
    }
    // Frees what is held now and says whether the system did (true when nothing was held): for a
    // file whose last write errors show only at its close.
    bool close() noexcept { return !*this || Traits::close(release()); }

private:
    using Count = handle_detail::LiveCount<Traits>;
    static void taken(pointer p) noexcept {
        if (p != Traits::empty()) Count::add(1);
    }

    pointer p_ = Traits::empty();
};

}  // namespace vorsk
