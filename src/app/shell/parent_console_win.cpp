#include "shell/parent_console_win.h"

#include <windows.h>

#include <string>

#include "common/wide.h"

namespace vorsk {

ParentConsole::ParentConsole() : attached_(AttachConsole(ATTACH_PARENT_PROCESS) != FALSE) {}

ParentConsole::~ParentConsole() {
    if (attached_) FreeConsole();
}

void ParentConsole::writeLine(std::string_view utf8) const {
    if (!attached_) return;
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
    std::string text;
    for (const char c : utf8) {
        if (c == '\n') text += '\r';
        text += c;
    }
    text += "\r\n";
    const std::wstring wide = widen(text);
    DWORD written = 0;
    // The prompt's output redirected to a file or a pipe is no console: it gets the UTF-8 bytes.
    if (!WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
        // Output nobody takes has nobody to be told either; the exit code still says what happened.
        (void)WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

}  // namespace vorsk
