// The start-up step for the recording index: create it when it is missing, set a damaged one aside.
#pragma once

#include <string>
#include <string_view>

#include "recordings/timestamp_text.h"
#include "storage/record_database.h"

namespace vorsk {

// Whether an open record file has the index's fields (names, types, text widths).
bool hasIndexFields(const RecordDatabase& db);

enum class IndexStartup {
    kept,                // a sound index: left exactly as it was, not even rewritten
    created,             // there was none: an empty index was created
    setAsideAndCreated,  // its content failed the checks: renamed aside whole, a new empty index made
    leftUnreadable,      // locked, access denied, too large or not a file: left untouched
    leftNewerVersion,    // written by a newer program: left untouched
    createFailed,        // an empty index was due but could not be written
    setAsideFailed,      // a damaged index could not be renamed: left untouched, nothing created
};

struct IndexStartupResult {
    IndexStartup outcome = IndexStartup::kept;
    std::string setAsidePath;  // where a damaged index went
};

// `now` names the set-aside file: "<index>.damaged-" + 14 digits, with "-2", "-3" ... added when
// that name is taken, so nothing is ever overwritten. A record file whose fields are not the index
// fields counts as damaged too.
IndexStartupResult prepareRecordingIndex(std::string_view indexPath, const CalendarTime& now);

}  // namespace vorsk
