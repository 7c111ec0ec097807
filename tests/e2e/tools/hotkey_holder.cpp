// Another program that holds a hotkey, for the end-to-end tests: registers it on a hidden window of
// its own and keeps it until the test lets it go.
//
//   vorsk_hotkey_holder FILE MODIFIERS VK   MODIFIERS: "ctrl", "shift", "alt" joined by "+", or
//                                           "none"; VK: the virtual-key code in decimal
//
// Writes "held" to FILE once the hotkey is registered (or "refused <error>" and ends with exit code
// 1). Holds it while FILE exists: once the test deletes it, unregisters the hotkey, writes
// "released" to FILE and ends.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr int kHotkeyId = 1;
constexpr UINT_PTR kLookTimer = 1;
constexpr UINT kLookEveryMs = 50;

const wchar_t* reportFile = nullptr;

UINT modifiersOf(const std::wstring& text) {
    UINT flags = 0;
    if (text.find(L"ctrl") != std::wstring::npos) flags |= MOD_CONTROL;
    if (text.find(L"shift") != std::wstring::npos) flags |= MOD_SHIFT;
    if (text.find(L"alt") != std::wstring::npos) flags |= MOD_ALT;
    return flags;
}

// Written to a new name and moved over FILE, so that the test never reads half a line.
void report(const std::string& line) {
    const std::wstring staging = std::wstring(reportFile) + L".new";
    FILE* out = _wfopen(staging.c_str(), L"wb");
    if (!out) return;
    std::fputs((line + "\n").c_str(), out);
    std::fclose(out);
    MoveFileExW(staging.c_str(), reportFile, MOVEFILE_REPLACE_EXISTING);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kLookTimer && GetFileAttributesW(reportFile) == INVALID_FILE_ATTRIBUTES) {
        KillTimer(window, kLookTimer);
        UnregisterHotKey(window, kHotkeyId);
        report("released");
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fputs("usage: vorsk_hotkey_holder FILE MODIFIERS VK\n", stderr);
        return 2;
    }
    reportFile = argv[1];
    const UINT modifiers = modifiersOf(argv[2]);
    const auto virtualKey = static_cast<UINT>(std::wcstoul(argv[3], nullptr, 10));

    WNDCLASSW cls{};
    cls.lpfnWndProc = procedure;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"VorskHotkeyHolder";
    RegisterClassW(&cls);
    // Never shown: it takes neither the focus nor a place on the screen.
    const HWND window = CreateWindowExW(0, cls.lpszClassName, L"VorskHotkeyHolder", WS_OVERLAPPED, 0, 0, 0, 0,
                                        nullptr, nullptr, cls.hInstance, nullptr);
    if (!window || !RegisterHotKey(window, kHotkeyId, modifiers, virtualKey)) {
        report("refused " + std::to_string(GetLastError()));
        return 1;
    }
    report("held");
    SetTimer(window, kLookTimer, kLookEveryMs, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
