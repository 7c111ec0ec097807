// Prints the window tree of a top-level window found by its exact title, for the end-to-end tests:
// one line per window, "class|id|visible|enabled|left|top|width|height|checked|text", screen
// coordinates; the first line is the top-level window's client area. Exit 1 when there is none.
//
//   vorsk_inspect TITLE                  the window tree
//   vorsk_inspect TITLE --rows ID        the rows of the list view with that control id, one line
//                                        each: "row<TAB>selected<TAB>left<TAB>top<TAB>width<TAB>height"
//                                        then a TAB and the text of each column (screen coordinates)
//   vorsk_inspect TITLE --select ID ROW  selects that row of the list view (-1: no row selected)
//   vorsk_inspect TITLE --chars ID TEXT  sends TEXT to the control with that id as typed characters
//                                        (WM_CHAR), as an input method delivers what it composed
//   vorsk_inspect --menus                every visible popup menu: "left|top|width|height|item|item..."
//   vorsk_inspect --class CLASS          every top-level window of that class, a line each as in the
//                                        window tree (its whole window, not its client area)
//
// A list view keeps its texts in its own process, so the item structures it reads and fills are
// placed in that process's memory. Both processes must be of the same bitness.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
    return out;
}

void printWindow(HWND w, const RECT& r) {
    wchar_t cls[128] = {};
    GetClassNameW(w, cls, 128);
    wchar_t text[512] = {};
    // WM_GETTEXT itself: GetWindowText of another process's window gives only its caption, not an
    // edit control's text.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &ignored);
    const LRESULT checked = SendMessageW(w, BM_GETCHECK, 0, 0);
    std::printf("%s|%d|%d|%d|%ld|%ld|%ld|%ld|%d|%s\n", utf8(cls).c_str(), GetDlgCtrlID(w), IsWindowVisible(w) ? 1 : 0,
                IsWindowEnabled(w) ? 1 : 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                static_cast<int>(checked), utf8(text).c_str());
}

BOOL CALLBACK eachChild(HWND w, LPARAM) {
    RECT r{};
    GetWindowRect(w, &r);
    printWindow(w, r);
    return TRUE;
}

// Memory in another process, released with it.
class RemoteMemory {
public:
    RemoteMemory(HWND owner, SIZE_T size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(owner, &pid);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteMemory() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    bool ok() const { return address_ != nullptr; }
    char* at(SIZE_T offset) const { return static_cast<char*>(address_) + offset; }
    bool write(SIZE_T offset, const void* data, SIZE_T size) const {
        return WriteProcessMemory(process_, at(offset), data, size, nullptr) != 0;
    }
    bool read(SIZE_T offset, void* data, SIZE_T size) const {
        return ReadProcessMemory(process_, at(offset), data, size, nullptr) != 0;
    }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
};

constexpr int kTextChars = 1024;

std::string remoteCellText(HWND list, const RemoteMemory& mem, int row, int column) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(mem.at(sizeof(LVITEMW)));
    item.cchTextMax = kTextChars;
    if (!mem.write(0, &item, sizeof item)) return {};
    const auto copied = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(mem.at(0)));
    std::vector<wchar_t> text(kTextChars + 1, L'\0');
    if (copied > 0) mem.read(sizeof(LVITEMW), text.data(), static_cast<SIZE_T>(copied) * sizeof(wchar_t));
    return utf8(text.data());
}

int printRows(HWND list) {
    RemoteMemory mem(list, sizeof(LVITEMW) + (kTextChars + 1) * sizeof(wchar_t));
    if (!mem.ok()) return 3;
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        RECT r{};
        r.left = LVIR_BOUNDS;
        mem.write(0, &r, sizeof r);
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(mem.at(0)));
        mem.read(0, &r, sizeof r);
        MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
        const bool selected = SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0;
        std::printf("%d\t%d\t%ld\t%ld\t%ld\t%ld", row, selected ? 1 : 0, r.left, r.top, r.right - r.left,
                    r.bottom - r.top);
        for (int column = 0; column < columns; ++column) std::printf("\t%s", remoteCellText(list, mem, row, column).c_str());
        std::printf("\n");
    }
    return 0;
}

int selectRow(HWND list, int row) {
    RemoteMemory mem(list, sizeof(LVITEMW));
    if (!mem.ok()) return 3;
    // Clear every row first, then select and focus the one asked for.
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    mem.write(0, &item, sizeof item);
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(mem.at(0)));
    if (row < 0) return 0;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    mem.write(0, &item, sizeof item);
    return SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(mem.at(0))) ? 0 : 4;
}

BOOL CALLBACK eachTopWindow(HWND w, LPARAM) {
    wchar_t cls[16] = {};
    GetClassNameW(w, cls, 16);
    if (std::wcscmp(cls, L"#32768") != 0 || !IsWindowVisible(w)) return TRUE;
    RECT r{};
    GetWindowRect(w, &r);
    std::printf("%ld|%ld|%ld|%ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
    // Menu handles are shared by the desktop on Windows; where they are not, no items are printed.
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(w, MN_GETHMENU, 0, 0));
    const int count = menu ? GetMenuItemCount(menu) : -1;
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        std::printf("|%s", utf8(text).c_str());
    }
    std::printf("\n");
    return TRUE;
}

// Top-level windows of one class: a program's own windows without a title (the point picker) are
// found by it.
BOOL CALLBACK eachTopWindowOfClass(HWND w, LPARAM className) {
    wchar_t cls[128] = {};
    GetClassNameW(w, cls, 128);
    if (std::wcscmp(cls, reinterpret_cast<const wchar_t*>(className)) != 0) return TRUE;
    RECT r{};
    GetWindowRect(w, &r);
    printWindow(w, r);
    return TRUE;
}

HWND childWithId(HWND top, int id) {
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        top,
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (GetDlgCtrlID(w) != s->id) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    if (std::wcscmp(argv[1], L"--menus") == 0) {
        EnumWindows(&eachTopWindow, 0);
        return 0;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"--class") == 0) {
        EnumWindows(&eachTopWindowOfClass, reinterpret_cast<LPARAM>(argv[2]));
        return 0;
    }
    const HWND top = FindWindowW(nullptr, argv[1]);
    if (!top) return 1;
    if (argc >= 4 && std::wcscmp(argv[2], L"--rows") == 0) {
        const HWND list = childWithId(top, _wtoi(argv[3]));
        return list ? printRows(list) : 1;
    }
    if (argc >= 5 && std::wcscmp(argv[2], L"--select") == 0) {
        const HWND list = childWithId(top, _wtoi(argv[3]));
        return list ? selectRow(list, _wtoi(argv[4])) : 1;
    }
    if (argc >= 5 && std::wcscmp(argv[2], L"--chars") == 0) {
        const HWND control = childWithId(top, _wtoi(argv[3]));
        if (!control) return 1;
        for (const wchar_t* c = argv[4]; *c; ++c) SendMessageW(control, WM_CHAR, *c, 1);
        return 0;
    }
    if (argc != 2) return 2;
    RECT client{};
    GetClientRect(top, &client);
    MapWindowPoints(top, nullptr, reinterpret_cast<POINT*>(&client), 2);
    printWindow(top, client);
    EnumChildWindows(top, &eachChild, 0);
    return 0;
}
