// The start-up step for the recording index: create it when it is missing, set a damaged one aside.
#pragma once

#include <string>
#include <string_view>

#include "recordings/timestamp_text.h"
#include "storage/status.h"

namespace vorsk {

// What the start-up step did with the index.
struct IndexStartup {
    enum class Action {
        kept,                // a sound index: left exactly as it was, not even rewritten
        created,             // there was none: an empty index was created
        setAsideAndCreated,  // its content failed the checks: renamed aside whole, a new empty index made
    };
    Action action = Action::kept;
    std::string setAsidePath;  // where a damaged index went
};

// `now` names the set-aside file: "<index>.damaged-" + 14 digits, with "-2", "-3" ... added when
// that name is taken, so nothing is ever overwritten. A record file whose fields are not the index
// fields counts as damaged too. Fails, leaving the index untouched, when it cannot be read now
// (locked, access denied, too large, not a file) or comes from a newer program; fails too when a
// damaged index cannot be renamed (then nothing is created) or an empty index cannot be written.
Status prepareRecordingIndex(std::string_view indexPath, const CalendarTime& now, IndexStartup& done);

}  // namespace vorsk
