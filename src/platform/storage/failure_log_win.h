// The failure log beside the executable, written by the GUI thread (storage/failure_log.h).
#pragma once

#include <string>
#include <string_view>

namespace vorsk {

// The system's text for an error code, one line, with the code: "拒绝访问。 (5)"; "error 5" when
// the system has no text for it.
std::string systemErrorText(unsigned long error);

// The log beside this executable.
std::string failureLogPath();

// Writes "<local time> <where>: <reason>" to the log. GUI thread only; never throws.
void logFailure(std::string_view where, std::string_view reason) noexcept;
// The same, the reason being `what` and the system's text for `error`.
void logSystemFailure(std::string_view where, std::string_view what, unsigned long error) noexcept;

// What the exception being handled says: its what(), or "" when it is no std::exception. Only inside a catch
// block. Safe on any thread: it writes nothing.
std::string currentExceptionText() noexcept;
// logFailure with currentExceptionText(): for a catch block on the GUI thread.
void logCurrentException(std::string_view where) noexcept;

}  // namespace vorsk
