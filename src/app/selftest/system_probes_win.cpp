#include "selftest/system_probes_win.h"

#include <windows.h>

#include "common/dll_search_win.h"
#include "common/handles_win.h"
#include "toolkit/dpi.h"

namespace vorsk {

namespace {

template <typename F>
F functionOf(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

std::optional<WindowsVersion> windowsVersion() {
    // GetVersionExW answers what the manifest declares support for; RtlGetVersion tells the truth.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto rtlGetVersion = functionOf<RtlGetVersionFn>(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!rtlGetVersion || rtlGetVersion(&info) != 0) return std::nullopt;
    return WindowsVersion{info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
}

std::optional<std::string> wineVersion() {
    using WineGetVersionFn = const char*(__cdecl*)();
    const auto wineGetVersion = functionOf<WineGetVersionFn>(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    if (!wineGetVersion) return std::nullopt;
    const char* version = wineGetVersion();
    return std::string(version ? version : "");
}

std::optional<bool> elevated() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return std::nullopt;
    const UniqueHandle token(raw);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size)) return std::nullopt;
    return elevation.TokenIsElevated != 0;
}

// DPI_AWARENESS_CONTEXT values and DPI_AWARENESS / PROCESS_DPI_AWARENESS numbers, which the
// Windows 7 headers lack.
const HANDLE kPerMonitorV2Context = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));

DpiAwareness awarenessOfNumber(int value) {
    switch (value) {
        case 0: return DpiAwareness::unaware;
        case 1: return DpiAwareness::system;
        case 2: return DpiAwareness::perMonitor;
        default: return DpiAwareness::unknown;
    }
}

// The newest query this Windows has answers: the thread's awareness context (Windows 10 1607), the
// process's awareness (8.1), or whether the process is DPI-aware at all (Vista).
void readAwareness(DpiFacts& facts) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    using GetContextFn = HANDLE(WINAPI*)();
    using AwarenessOfContextFn = int(WINAPI*)(HANDLE);
    using ContextsEqualFn = BOOL(WINAPI*)(HANDLE, HANDLE);
    const auto getContext = functionOf<GetContextFn>(user32, "GetThreadDpiAwarenessContext");
    const auto awarenessOf = functionOf<AwarenessOfContextFn>(user32, "GetAwarenessFromDpiAwarenessContext");
    if (getContext && awarenessOf) {
        const HANDLE context = getContext();
        facts.query = DpiQuery::threadContext;
        facts.awareness = awarenessOfNumber(awarenessOf(context));
        const auto equal = functionOf<ContextsEqualFn>(user32, "AreDpiAwarenessContextsEqual");
        if (facts.awareness == DpiAwareness::perMonitor && equal && equal(context, kPerMonitorV2Context))
            facts.awareness = DpiAwareness::perMonitorV2;
        return;
    }
    const UniqueModule shcore(loadSystemLibrary(L"shcore.dll"));
    using GetProcessAwarenessFn = HRESULT(WINAPI*)(HANDLE, int*);
    if (const auto getProcessAwareness = functionOf<GetProcessAwarenessFn>(shcore.get(), "GetProcessDpiAwareness")) {
        int value = -1;
        facts.query = DpiQuery::processAwareness;
        facts.awareness = SUCCEEDED(getProcessAwareness(nullptr, &value)) ? awarenessOfNumber(value) : DpiAwareness::unknown;
        return;
    }
    using IsAwareFn = BOOL(WINAPI*)();
    if (const auto isAware = functionOf<IsAwareFn>(user32, "IsProcessDPIAware")) {
        facts.query = DpiQuery::processDpiAware;
        facts.awareness = isAware() ? DpiAwareness::system : DpiAwareness::unaware;
    }
}

}  // namespace

SystemFacts probeSystem() { return SystemFacts{windowsVersion(), wineVersion(), elevated()}; }

DpiFacts probeDpi() {
    DpiFacts facts;
    readAwareness(facts);
    facts.displayDpi = dpiOfWindow(nullptr);
    return facts;
}

}  // namespace vorsk
