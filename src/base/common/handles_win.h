// Move-only owners of Win32 resources: the traits of each kind for UniqueResource
// (common/unique_resource.h). Plain HWNDs of windows someone else owns stay raw (or in non-owning
// wrappers).
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include "common/unique_resource.h"

namespace vorsk {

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
