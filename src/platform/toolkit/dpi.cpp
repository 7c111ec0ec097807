/*
 * Wraps Windows DPI handling so that the program runs whether or not user32 offers the per-DPI
 * functions. Newer entry points are looked up by name at run time. When one is missing or fails,
 * the code falls back to the system-wide call and scales its result to the DPI asked for where
 * needed.
 */
#include "toolkit/dpi.h"

namespace vorsk {

namespace {

template <typename F>
F user32Function(const char* name) {
    // Looks the name up in user32, which is already loaded, and gives null when that function is
    // absent; callers test for null before calling.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT systemDpi() {
    const ScreenDc dc = screenDc();
    // Falls back to 96, the standard logical DPI, when there is no screen DC or its answer is not
    // positive.
    const int dpi = dc ? GetDeviceCaps(dc.get(), LOGPIXELSX) : 96;
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

UINT dpiOfWindow(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Static, so the lookup happens once per process.
    static const auto getDpiForWindow = user32Function<GetDpiForWindowFn>("GetDpiForWindow");
    // A null window, or a zero answer, falls back to the system DPI.
    if (getDpiForWindow && window) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0) return dpi;
    }
    return systemDpi();
}

UniqueFont messageFontFor(UINT dpi) {
    using SpiForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto spiForDpi = user32Function<SpiForDpiFn>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (spiForDpi && spiForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        return UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
    }
    // Without the per-DPI call the metrics come at the system DPI; a failure here gives an empty
    // font.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return UniqueFont();
    }
    // The metrics are at the system DPI: bring the height to the window's DPI.
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi),
                                            static_cast<int>(systemDpi()));
    // Example: lfHeight -12 at a system DPI of 96 becomes -18 for a dpi of 144.
    return UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

SIZE windowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi) {
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = user32Function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    RECT rc{0, 0, clientWidth, clientHeight};
    // The fallback ignores dpi and sizes the frame at the system DPI; FALSE means the window has
    // no menu.
    if (!(adjustForDpi && adjustForDpi(&rc, style, FALSE, exStyle, dpi))) AdjustWindowRectEx(&rc, style, FALSE, exStyle);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void leaveDpiChangesToDialog(HWND dialog) {
    using SetBehaviorFn = BOOL(WINAPI*)(HWND, int, int);
    static const auto setBehavior = user32Function<SetBehaviorFn>("SetDialogDpiChangeBehavior");
    constexpr int kDisableAll = 1;  // DDC_DISABLE_ALL
    // Does nothing where the function is absent.
    if (setBehavior) setBehavior(dialog, kDisableAll, kDisableAll);
}

void declareDpiAwareness() {
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    // Looked up on each call rather than cached.
    const auto setContext = user32Function<SetContextFn>("SetProcessDpiAwarenessContext");
    // Per-monitor v2 (-4); Wine refuses it with error 87 and treats every process as per-monitor
    // aware anyway, so a failure here is harmless.
    if (setContext && setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return;
    using SetAwareFn = BOOL(WINAPI*)();
    // Fallback where per-monitor awareness cannot be set: system-wide DPI awareness, if that
    // function exists.
    if (const auto setAware = user32Function<SetAwareFn>("SetProcessDPIAware")) setAware();
}

}  // namespace vorsk
