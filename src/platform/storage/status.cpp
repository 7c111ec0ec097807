/*
 * Implements Status. A failure lives in a heap Failure behind a unique_ptr, so an ok status is a
 * null pointer and costs no allocation. Copies duplicate the Failure, while moves only hand over
 * the pointer. statusCodeName gives each code a fixed short name, and toString joins name,
 * subject, line and detail for diagnostics.
 */
#include "storage/status.h"


namespace vorsk {

// With code ok, subject, detail and line are dropped, so every ok status holds the same null
// pointer.
Status::Status(StatusCode code, std::string_view subject, std::string_view detail, std::size_t line)
    : failure_(code == StatusCode::ok ? nullptr
                                      : std::make_unique<const Failure>(
                                            Failure{code, std::string(subject), std::string(detail), line})) {}

// The Failure is duplicated, because a unique_ptr cannot be shared between two statuses.
Status::Status(const Status& other)
    : failure_(other.failure_ ? std::make_unique<const Failure>(*other.failure_) : nullptr) {}

Status& Status::operator=(const Status& other) {
    // The self check only skips a needless allocation.
    if (this != &other) failure_ = other.failure_ ? std::make_unique<const Failure>(*other.failure_) : nullptr;
    return *this;
}

bool operator==(const Status& a, const Status& b) {
    // Compares through the accessors, so any two ok statuses are equal.
    return a.code() == b.code() && a.subject() == b.subject() && a.detail() == b.detail() && a.line() == b.line();
}

std::string_view statusCodeName(StatusCode code) {
    switch (code) {
        case StatusCode::ok: return "ok";
        case StatusCode::notFound: return "not found";
        case StatusCode::locked: return "locked";
        case StatusCode::unreadable: return "unreadable";
        case StatusCode::tooLarge: return "too large";
        case StatusCode::damaged: return "damaged";
        case StatusCode::newerVersion: return "newer version";
        case StatusCode::foreignFields: return "foreign fields";
        case StatusCode::foreignContent: return "foreign content";
        case StatusCode::noExtension: return "no extension";
        case StatusCode::badText: return "bad text";
        case StatusCode::badName: return "bad name";
        case StatusCode::invalid: return "invalid";
        case StatusCode::notOpen: return "not open";
        case StatusCode::exists: return "exists";
        case StatusCode::writeFailed: return "write failed";
        case StatusCode::unfinished: return "unfinished";
        case StatusCode::stopped: return "stopped";
        case StatusCode::declined: return "declined";
        case StatusCode::notListed: return "not listed";
    }
    // Reached only for a value outside the enum.
    return "?";
}

std::string Status::toString() const {
    std::string text(statusCodeName(code()));
    if (!subject().empty()) text += ": " + std::string(subject());
    if (line() > 0) text += ", line " + std::to_string(line());
    if (!detail().empty()) text += ": " + std::string(detail());
    return text;
}


}  // namespace vorsk
