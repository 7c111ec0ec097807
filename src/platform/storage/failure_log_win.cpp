/*
 * Formats Windows failures into log lines and hands them to appendFailureLine: logFailure stamps
 * the local time, logSystemFailure adds the system's text for an error code, and
 * logCurrentException adds the text of the exception being handled. Each function catches its own
 * allocation failures, so none throws.
 */
#include "storage/failure_log_win.h"

#include <windows.h>

#include <cstdio>
#include <exception>

#include "common/run_paths.h"
#include "common/wide.h"
#include "storage/failure_log.h"

namespace vorsk {

std::string systemErrorText(unsigned long error) {
    wchar_t text[512];
    // Language 0 lets the system choose; when it has no text, length is 0 and the code is shown
    // alone.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                        static_cast<DWORD>(std::size(text)), nullptr);
    std::string out = length > 0 ? narrow(std::wstring_view(text, length)) : "error";
    // The system's texts end in a line break; the log line makes it a space.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    // With text: "text (5)"; without: "error" + " " + "5" gives "error 5".
    return out + (length > 0 ? " (" : " ") + std::to_string(error) + (length > 0 ? ")" : "");
}

std::string failureLogPath() { return joinPath(runDirectory(), kFailureLogName); }

void logFailure(std::string_view where, std::string_view reason) noexcept {
    try {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        char time[32];
        std::snprintf(time, sizeof time, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                      now.wMinute, now.wSecond);
        appendFailureLine(failureLogPath(), failureLogLine(time, where, reason));
    } catch (...) {
        // No memory to tell of a failure: it stays untold.
    }
}

void logSystemFailure(std::string_view where, std::string_view what, unsigned long error) noexcept {
    try {
        logFailure(where, std::string(what) + ": " + systemErrorText(error));
    } catch (...) {
        // As above.
    }
}

std::string currentExceptionText() noexcept {
    try {
        // Rethrowing the active exception lets its type be tested; called outside a catch block
        // there is none, and std::terminate ends the program.
        throw;
    } catch (const std::exception& e) {
        try {
            // Copying what() into a std::string can throw bad_alloc, which gives the empty text.
            return e.what();
        } catch (...) {
            return {};
        }
    } catch (...) {
        return {};  // std::string's empty form allocates nothing
    }
}

void logCurrentException(std::string_view where) noexcept {
    const std::string text = currentExceptionText();
    // An empty what() is logged as an unknown exception too.
    logFailure(where, text.empty() ? std::string_view("unknown exception") : std::string_view(text));
}

}  // namespace vorsk
