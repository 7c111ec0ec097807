// An outside observer for tests and benchmarks: a visible, topmost window that logs, one line each,
// the input messages it receives, and with --hook every low-level input event of the desktop.
//
// Usage: vorsk_probe.exe LOGFILE [--rect X Y W H] [--hook] [--title TITLE] [--dblclks]
//   --dblclks: the window class takes double clicks (logged as LBUTTONDBLCLK and the like).
//
// Lines (appended, flushed one by one; qpc_us is QueryPerformanceCounter in microseconds):
//   <qpc_us> ready                                  once the window is shown
//   <qpc_us> msg <name> <wParam> <x> <y>            keys: wParam = virtual key, x y = 0;
//                                                   wheel: wParam = signed delta; x y on the screen
//   <qpc_us> hook <name> <vk_or_mousedata> <x> <y> <flags>
// It ends on WM_CLOSE or when LOGFILE.stop appears.
#include <windows.h>
#include <shellapi.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

struct Options {
    std::wstring logFile;
    int x = 0, y = 0, width = 400, height = 300;
    bool hook = false;
    bool doubleClicks = false;
    std::wstring title = L"VorskProbe";
};

struct Probe {
    std::FILE* log = nullptr;
    std::wstring stopFile;
    std::int64_t frequency = 1;
};

Probe probe;  // one per process: the window and hook procedures reach it without arguments
constexpr UINT_PTR kStopTimer = 1;

std::int64_t qpcMicroseconds() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    const std::int64_t f = probe.frequency;
    return t.QuadPart / f * 1000000 + t.QuadPart % f * 1000000 / f;
}

void writeLine(const char* format, ...) {
    char line[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(probe.log, "%lld %s\n", static_cast<long long>(qpcMicroseconds()), line);
    std::fflush(probe.log);
}

const char* messageName(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN: return "LBUTTONDOWN";
        case WM_LBUTTONUP: return "LBUTTONUP";
        case WM_LBUTTONDBLCLK: return "LBUTTONDBLCLK";
        case WM_RBUTTONDOWN: return "RBUTTONDOWN";
        case WM_RBUTTONUP: return "RBUTTONUP";
        case WM_RBUTTONDBLCLK: return "RBUTTONDBLCLK";
        case WM_MBUTTONDOWN: return "MBUTTONDOWN";
        case WM_MBUTTONUP: return "MBUTTONUP";
        case WM_XBUTTONDOWN: return "XBUTTONDOWN";
        case WM_XBUTTONUP: return "XBUTTONUP";
        case WM_MOUSEWHEEL: return "MOUSEWHEEL";
        case WM_MOUSEMOVE: return "MOUSEMOVE";
        case WM_KEYDOWN: return "KEYDOWN";
        case WM_KEYUP: return "KEYUP";
        case WM_SYSKEYDOWN: return "SYSKEYDOWN";
        case WM_SYSKEYUP: return "SYSKEYUP";
        default: return nullptr;
    }
}

void logMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const char* name = messageName(message);
    if (name == nullptr || message == WM_MOUSEMOVE) return;
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            writeLine("msg %s %u 0 0", name, static_cast<unsigned>(wParam));
            return;
        case WM_MOUSEWHEEL:  // the point is already in screen coordinates
            writeLine("msg %s %d %d %d", name, GET_WHEEL_DELTA_WPARAM(wParam), static_cast<short>(LOWORD(lParam)),
                      static_cast<short>(HIWORD(lParam)));
            return;
        default: {
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(window, &at);
            writeLine("msg %s %llu %ld %ld", name, static_cast<unsigned long long>(wParam), at.x, at.y);
        }
    }
}

LRESULT CALLBACK keyboardHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        if (const char* name = messageName(static_cast<UINT>(wParam)))
            writeLine("hook %s %lu 0 0 %lu", name, k->vkCode, k->flags);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK mouseHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* m = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        if (const char* name = messageName(static_cast<UINT>(wParam)))
            writeLine("hook %s %ld %ld %ld %lu", name, static_cast<long>(m->mouseData), m->pt.x, m->pt.y, m->flags);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    logMessage(window, message, wParam, lParam);
    switch (message) {
        case WM_TIMER:
            if (wParam == kStopTimer && GetFileAttributesW(probe.stopFile.c_str()) != INVALID_FILE_ATTRIBUTES)
                DestroyWindow(window);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(window, &ps);
            RECT r;
            GetClientRect(window, &r);
            FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
            wchar_t title[256];
            GetWindowTextW(window, title, 256);
            SetBkMode(dc, TRANSPARENT);
            DrawTextW(dc, title, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool parseArguments(int argc, wchar_t** argv, Options& options) {
    if (argc < 2 || argv[1][0] == L'-') return false;
    options.logFile = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--hook") {
            options.hook = true;
        } else if (arg == L"--dblclks") {
            options.doubleClicks = true;
        } else if (arg == L"--title" && i + 1 < argc) {
            options.title = argv[++i];
        } else if (arg == L"--rect" && i + 4 < argc) {
            int* fields[] = {&options.x, &options.y, &options.width, &options.height};
            for (int* field : fields) {
                wchar_t* end = nullptr;
                const long v = std::wcstol(argv[++i], &end, 10);
                if (*end != L'\0' || v < -100000 || v > 100000) return false;
                *field = static_cast<int>(v);
            }
            if (options.width <= 0 || options.height <= 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    Options options;
    const bool parsed = argv != nullptr && parseArguments(argc, argv, options);
    if (argv) LocalFree(argv);
    if (!parsed) {
        std::fprintf(stderr, "usage: vorsk_probe.exe LOGFILE [--rect X Y W H] [--hook] [--title TITLE] [--dblclks]\n");
        return 2;
    }
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    probe.frequency = f.QuadPart;
    probe.stopFile = options.logFile + L".stop";
    // Binary append: lines end in "\n" alone, for readers on either side.
    probe.log = _wfopen(options.logFile.c_str(), L"ab");
    if (probe.log == nullptr) {
        std::fprintf(stderr, "vorsk_probe: cannot open the log file\n");
        return 1;
    }

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = L"VorskProbeWindow";
    // Without CS_DBLCLKS fast clicks arrive as plain downs and ups (for counting a clicker's pace).
    if (options.doubleClicks) wc.style |= CS_DBLCLKS;
    RegisterClassExW(&wc);
    // A frameless popup: the whole rectangle is client area, so any point in it takes the clicks.
    // WS_EX_APPWINDOW makes it a managed window that takes the keyboard focus.
    const HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_APPWINDOW, wc.lpszClassName, options.title.c_str(),
                                        WS_POPUP, options.x, options.y, options.width, options.height, nullptr,
                                        nullptr, instance, nullptr);
    if (window == nullptr) {
        std::fclose(probe.log);
        return 1;
    }
    HHOOK keyboard = nullptr, mouse = nullptr;
    if (options.hook) {
        keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardHook, instance, 0);
        mouse = SetWindowsHookExW(WH_MOUSE_LL, mouseHook, instance, 0);
    }
    SetTimer(window, kStopTimer, 50, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetFocus(window);
    writeLine("ready");

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (keyboard) UnhookWindowsHookEx(keyboard);
    if (mouse) UnhookWindowsHookEx(mouse);
    std::fclose(probe.log);
    return 0;
}
