// The outcome of a step that can fail in storage, a save, an import or an export: ok, or why it
// failed (the code) and what failed (a path or a name), with, for a fault found inside a text,
// the line and the reader's reason. A small value, cheap when ok: one null pointer, nothing
// allocated. The texts the user is shown are made from it in one place
// (recordings/failure_texts.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vorsk {

enum class StatusCode : std::uint8_t {
    ok,
    notFound,        // no such file, directory or record
    locked,          // held by another open database, in this process or another
    unreadable,      // access denied, a directory, an I/O error while reading
    tooLarge,        // beyond what the reader takes
    damaged,         // not a record file, truncated, a checksum or a size that does not hold
    newerVersion,    // written by a newer version of the program
    foreignFields,   // a record file, but with other fields than the ones asked for
    foreignContent,  // neither a record file nor the text form of a recording
    noExtension,     // a record file named without an extension, which the database would not open
    badText,         // the text form refused at a line: line() and detail()
    badName,         // a name no recording file can carry: detail()
    invalid,         // what the file cannot hold: a bad field list, a text GBK cannot hold
    notOpen,         // no database is open
    exists,          // the target is there, and is not replaced
    writeFailed,     // the system refused a write, a rename or a deletion
    unfinished,      // an earlier save of the same recording was cut off and waits for the repair at start
    stopped,         // a save stopped by its step gate, left as an ended process would leave it
    declined,        // the name is taken and the recording there is kept
    notListed,       // the index lists no recording of that name
};

class [[nodiscard]] Status {
public:
    Status() noexcept = default;  // ok
    // A failure; `code` ok gives ok, whatever else is passed.
    explicit Status(StatusCode code, std::string_view subject = {}, std::string_view detail = {},
                    std::size_t line = 0);
    Status(const Status& other);
    Status& operator=(const Status& other);
    Status(Status&&) noexcept = default;
    Status& operator=(Status&&) noexcept = default;
    ~Status() = default;

    bool ok() const noexcept { return !failure_; }
    StatusCode code() const noexcept { return failure_ ? failure_->code : StatusCode::ok; }
    // What failed: a path, a name; empty when the code says all.
    std::string_view subject() const noexcept { return failure_ ? std::string_view(failure_->subject) : std::string_view(); }
    // The reason beyond the code, as the step that found it gave it (a text reader's fault).
    std::string_view detail() const noexcept { return failure_ ? std::string_view(failure_->detail) : std::string_view(); }
    // The 1-based line of a fault inside a text; 0 for the whole file.
    std::size_t line() const noexcept { return failure_ ? failure_->line : 0; }

    // For tests and diagnostics, never shown to the user: "ok", or "locked: C:\r\luzhi.edb".
    std::string toString() const;

    friend bool operator==(const Status& a, const Status& b);

private:
    struct Failure {
        StatusCode code;
        std::string subject;
        std::string detail;
        std::size_t line;
    };
    std::unique_ptr<const Failure> failure_;
};

std::string_view statusCodeName(StatusCode code);

}  // namespace vorsk
