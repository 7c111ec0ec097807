#include "recordings/recording_index.h"

#include "recordings/recording_files.h"
#include "storage/free_name.h"
#include "storage/record_database.h"

namespace vorsk {

namespace {

// Ok for a sound index; damaged also for a record file with other fields.
Status checkIndex(const std::string& path) {
    RecordDatabase db;
    if (Status opened = db.open(path); !opened.ok()) return opened;
    return hasFields(db, kIndexSchema) ? Status() : Status(StatusCode::damaged, path);
}

}  // namespace

Status prepareRecordingIndex(std::string_view indexPath, const CalendarTime& now, IndexStartup& done) {
    const std::string path(indexPath);
    done = {};
    const Status check = checkIndex(path);
    IndexStartup::Action action = IndexStartup::Action::created;
    switch (check.code()) {
        case StatusCode::ok: return {};
        case StatusCode::notFound: break;
        case StatusCode::damaged: {
            // Where the set-aside index went is told even when no new one can be written.
            Status setAside = renameToFreeName(path, path + ".damaged-" + compactTimestamp(now), done.setAsidePath);
            if (!setAside.ok()) return setAside;
            action = IndexStartup::Action::setAsideAndCreated;
            break;
        }
        default: return check;  // unreadable now, or from a newer program: left untouched
    }
    Status created = createEmptyIndex(path);
    if (created.ok()) done.action = action;
    return created;
}

}  // namespace vorsk
