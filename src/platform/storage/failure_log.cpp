#include "storage/failure_log.h"

#include "storage/file_store.h"

namespace vorsk {

namespace {

// Appends `text` with every run of control characters (and spaces around them) as one space.
void appendOneLine(std::string& out, std::string_view text) {
    bool pendingSpace = false;
    const std::size_t start = out.size();
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || byte == ' ') {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && out.size() > start) out += ' ';
        pendingSpace = false;
        out += c;
    }
}

}  // namespace

std::string failureLogLine(std::string_view localTime, std::string_view where, std::string_view reason) {
    std::string line;
    line.reserve(localTime.size() + where.size() + reason.size() + 6);
    appendOneLine(line, localTime);
    line += ' ';
    appendOneLine(line, where);
    line += ": ";
    appendOneLine(line, reason);
    line += "\r\n";
    return line;
}

void appendFailureLine(const std::string& logPath, std::string_view line) noexcept {
    try {
        std::uint64_t size = 0;
        if (sizeOfFile(logPath, size).ok() && size > 0 && size + line.size() > kFailureLogLimit) {
            // Should the rename fail, the log grows on: losing lines would be worse.
            (void)renameReplacing(logPath, logPath + ".1");
        }
        (void)appendToFile(logPath, line);
    } catch (...) {
        // No memory for a path: the log is a courtesy and the failure it would tell is handled.
    }
}

std::vector<std::string> lastFailureLines(const std::string& logPath, std::size_t count) {
    FileLock lock;
    std::string bytes;
    if (count == 0 || !lockFile(logPath, lock).ok() || !readLockedFile(lock, 2 * kFailureLogLimit, bytes).ok()) return {};
    std::vector<std::string> lines;
    std::size_t end = bytes.size();
    while (end > 0 && lines.size() < count) {
        // Skip the line end of the line before, then find its start.
        while (end > 0 && (bytes[end - 1] == '\n' || bytes[end - 1] == '\r')) --end;
        if (end == 0) break;
        const std::size_t newline = bytes.rfind('\n', end - 1);
        const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
        lines.emplace_back(bytes, start, end - start);
        end = start;
    }
    return {lines.rbegin(), lines.rend()};
}

}  // namespace vorsk
