// Failures the user is not shown go to a log beside the executable: one line each, made only when
// the first one happens. The log is a courtesy: one that cannot be written is let be.
//
// Only the GUI thread writes it. Hook procedures and timing loops never touch a file: they count
// what went wrong, and the thread that stops them writes the count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorsk {

inline constexpr std::string_view kFailureLogName = "Vorsk.log";
// At this size the log becomes "<log>.1" (replacing an older one) and a new one is begun.
inline constexpr std::uint64_t kFailureLogLimit = 1024 * 1024;

// "2026-12-13 08:21:09 skin: <reason>" and CRLF. Line breaks, tabs and other control characters
// inside `where` and `reason` become single spaces, so that one failure is one line.
std::string failureLogLine(std::string_view localTime, std::string_view where, std::string_view reason);

// Appends `line` to the log at `logPath`. When the log would grow past kFailureLogLimit, it is
// renamed to "<logPath>.1" first. Never throws; a log that cannot be written stays as it is.
void appendFailureLine(const std::string& logPath, std::string_view line) noexcept;

// The last `count` lines of the log, without their line ends, oldest first; none when there is no
// log or it cannot be read.
std::vector<std::string> lastFailureLines(const std::string& logPath, std::size_t count);

}  // namespace vorsk
