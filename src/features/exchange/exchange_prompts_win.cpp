/*
 * Supplies the Windows implementations of ExchangePrompts: a save dialog for export, a
 * multi-select open dialog for import, the recorder's replace question, and a message box for
 * failures. Both file dialogs write into a wide buffer of kPathBufferChars characters. The save
 * result is read up to its first null, and the open result is split by selectedFilePaths. Paths
 * reach the rest of the program as narrowed strings.
 */
#include "exchange/exchange_prompts_win.h"

#include <commdlg.h>

#include "common/wide.h"
#include "recordings/replace_question_win.h"

namespace vorsk {

namespace {

// Room for many selected names and for long paths (the dialog fails when the buffer is too small).
constexpr DWORD kPathBufferChars = 65536;

// Filter strings hold embedded nulls: "name\0pattern\0...\0\0".
std::wstring filterText(std::initializer_list<const char*> parts) {
    // Each part ends with its own null. The wstring's terminating null, reached through c_str(),
    // follows the last part's null and supplies the closing second null.
    std::wstring filter;
    for (const char* part : parts) {
        filter += widen(part);
        filter.push_back(L'\0');
    }
    return filter;
}

}  // namespace

std::vector<std::string> selectedFilePaths(const std::wstring& buffer) {
    std::vector<std::wstring> parts;
    std::size_t at = 0;
    // Stops at an empty part, meaning two nulls in a row, or at the buffer's end. An empty buffer
    // gives no parts and no paths.
    while (at < buffer.size() && buffer[at] != L'\0') {
        const std::size_t end = buffer.find(L'\0', at);
        // A last part with no null after it runs to the end of the buffer.
        const std::size_t stop = end == std::wstring::npos ? buffer.size() : end;
        parts.push_back(buffer.substr(at, stop - at));
        at = stop + 1;
    }
    std::vector<std::string> paths;
    // A single part is the full path of one file. With several parts the first is the folder:
    // "C:\d\0a.csv\0b.csv\0\0" gives "C:\d\a.csv" and "C:\d\b.csv". A root such as "C:\" already
    // ends in a backslash and gets no second one.
    if (parts.size() == 1) paths.push_back(narrow(parts[0]));
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::wstring folder = parts[0];
        if (!folder.empty() && folder.back() != L'\\') folder.push_back(L'\\');
        paths.push_back(narrow(folder + parts[i]));
    }
    return paths;
}

ExchangePrompts standardExchangePrompts() {
    ExchangePrompts prompts;
    prompts.chooseExportFile = [](HWND owner, const std::string& defaultFileName) -> std::optional<std::string> {
        // The buffer starts with the proposed name and is padded with nulls to the size promised
        // in nMaxFile.
        std::wstring buffer = widen(defaultFileName);
        buffer.resize(kPathBufferChars, L'\0');
        const std::wstring filter = filterText({"录制文本 (*.csv)", "*.csv", "所有文件 (*.*)", "*.*"});
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = filter.c_str();
        ofn.lpstrFile = buffer.data();
        ofn.nMaxFile = kPathBufferChars;
        // A name typed without an extension gets ".csv" added.
        ofn.lpstrDefExt = L"csv";
        // OFN_NOCHANGEDIR: the program finds its files through the run directory, never the
        // current one, but a dialog that moves it would still hold the chosen folder open.
        ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
        if (!GetSaveFileNameW(&ofn)) return std::nullopt;
        // Going through c_str() stops at the first null, which drops the padding.
        return narrow(buffer.c_str());
    };
    prompts.chooseImportFiles = [](HWND owner) {
        std::wstring buffer(kPathBufferChars, L'\0');
        const std::wstring filter = filterText({"录制文本 (*.csv)", "*.csv", "Vorsk 录制文件 (*.EDB)", "*.EDB",
                                                "所有文件 (*.*)", "*.*"});
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = filter.c_str();
        ofn.lpstrFile = buffer.data();
        ofn.nMaxFile = kPathBufferChars;
        ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
        // A cancel or a dialog failure gives an empty list, so importFiles has nothing to do.
        if (!GetOpenFileNameW(&ofn)) return std::vector<std::string>{};
        return selectedFilePaths(buffer);
    };
    prompts.confirmReplace = askToReplaceRecording;  // the recorder's question
    prompts.tell = [](HWND owner, const std::string& message) {
        MessageBoxW(owner, widen(message).c_str(), widen("友情提醒").c_str(), MB_OK);
    };
    return prompts;
}

}  // namespace vorsk
