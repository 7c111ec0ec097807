// Move-only owners of Win32 resources, one template over a traits type per kind. Each owner frees
// what it holds when it goes; get() lends the raw value, release() gives ownership away. Plain
// HWNDs of windows someone else owns stay raw (or in non-owning wrappers). Each kind keeps a count
// of the values its owners hold, so that a long run can show whether any kind piles up.
#pragma once

#include <windows.h>
#include <mmsystem.h>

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

namespace handle_traits {

// Most kernel objects: events, threads, timers, processes. Null when absent.
struct Kernel {
    using pointer = HANDLE;
    static pointer empty() noexcept { return nullptr; }
    static bool close(pointer p) noexcept { return CloseHandle(p) != FALSE; }
};

// What CreateFileW returns: INVALID_HANDLE_VALUE when absent.
struct File {
    using pointer = HANDLE;
    static pointer empty() noexcept { return INVALID_HANDLE_VALUE; }
    static bool close(pointer p) noexcept { return CloseHandle(p) != FALSE; }
};

struct Hook {
    using pointer = HHOOK;
    static pointer empty() noexcept { return nullptr; }
    static bool close(pointer p) noexcept { return UnhookWindowsHookEx(p) != FALSE; }
};

// What FindFirstFileExW returns: INVALID_HANDLE_VALUE when absent.
struct Find {
    using pointer = HANDLE;
    static pointer empty() noexcept { return INVALID_HANDLE_VALUE; }
    static bool close(pointer p) noexcept { return FindClose(p) != FALSE; }
};

// A window this code created. DestroyWindow works only on the thread that created it, so the
// owner must go on that thread.
struct Window {
    using pointer = HWND;
    static pointer empty() noexcept { return nullptr; }
    static bool close(pointer p) noexcept { return DestroyWindow(p) != FALSE; }
};

template <class Object>
struct Gdi {
    using pointer = Object;
    static pointer empty() noexcept { return nullptr; }
    static bool close(pointer p) noexcept { return DeleteObject(p) != FALSE; }
};

struct Menu {
    using pointer = HMENU;
    static pointer empty() noexcept { return nullptr; }
    static bool close(pointer p) noexcept { return DestroyMenu(p) != FALSE; }
};

struct Module {
    using pointer = HMODULE;
    static pointer empty() noexcept { return nullptr; }
    static bool close(pointer p) noexcept { return FreeLibrary(p) != FALSE; }
};

// Memory the system allocated for the caller with LocalAlloc (CommandLineToArgvW, FormatMessage).
struct LocalMemory {
    using pointer = HLOCAL;
    static pointer empty() noexcept { return nullptr; }
    static bool close(pointer p) noexcept { return LocalFree(p) == nullptr; }
};

// The screen's device context from GetDC(nullptr).
struct ScreenDc {
    using pointer = HDC;
    static pointer empty() noexcept { return nullptr; }
    static bool close(pointer p) noexcept { return ReleaseDC(nullptr, p) != 0; }
};

// A raised system timer period in milliseconds; 0 when none was raised.
struct TimerPeriod {
    using pointer = UINT;
    static pointer empty() noexcept { return 0; }
    static bool close(pointer p) noexcept { return timeEndPeriod(p) == TIMERR_NOERROR; }
};

}  // namespace handle_traits

using UniqueHandle = UniqueResource<handle_traits::Kernel>;
using UniqueFileHandle = UniqueResource<handle_traits::File>;
using UniqueFindHandle = UniqueResource<handle_traits::Find>;
using UniqueHook = UniqueResource<handle_traits::Hook>;
using UniqueWindow = UniqueResource<handle_traits::Window>;
template <class Object>
using UniqueGdiObject = UniqueResource<handle_traits::Gdi<Object>>;
using UniqueFont = UniqueGdiObject<HFONT>;
using UniqueMenu = UniqueResource<handle_traits::Menu>;
using UniqueModule = UniqueResource<handle_traits::Module>;
using UniqueLocalMemory = UniqueResource<handle_traits::LocalMemory>;
using ScreenDc = UniqueResource<handle_traits::ScreenDc>;
using TimerPeriod = UniqueResource<handle_traits::TimerPeriod>;

inline ScreenDc screenDc() { return ScreenDc(GetDC(nullptr)); }

// The system timer period at `milliseconds` until the owner goes; an empty owner when the system
// refused.
inline TimerPeriod raiseTimerPeriod(UINT milliseconds) {
    return TimerPeriod(timeBeginPeriod(milliseconds) == TIMERR_NOERROR ? milliseconds : 0);
}

}  // namespace vorsk
