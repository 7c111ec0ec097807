#include "recordings/recording_index.h"

#include <optional>

#include "storage/free_name.h"
#include "storage/record_database.h"
#include "recordings/recording_files.h"

namespace vorsk {

bool hasIndexFields(const RecordDatabase& db) {
    const auto& fields = db.fields();
    if (fields.size() != kIndexSchema.size()) return false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& want = kIndexSchema[i];
        if (fields[i].name != want.name || fields[i].type != want.type) return false;
        if (fields[i].kind == FieldKind::text && fields[i].width != want.width) return false;
    }
    return true;
}

namespace {

enum class Check { sound, missing, damaged, unreadable, newer };

Check checkIndex(const std::string& path) {
    RecordDatabase db;
    if (db.open(path)) {
        const bool sound = hasIndexFields(db);
        db.close();  // nothing changed: writes nothing
        return sound ? Check::sound : Check::damaged;
    }
    switch (db.openError()) {
        case OpenError::notFound: return Check::missing;
        case OpenError::damaged: return Check::damaged;
        case OpenError::newerVersion: return Check::newer;
        default: return Check::unreadable;
    }
}

}  // namespace

IndexStartupResult prepareRecordingIndex(std::string_view indexPath, const CalendarTime& now) {
    const std::string path(indexPath);
    IndexStartupResult result;
    switch (checkIndex(path)) {
        case Check::sound: result.outcome = IndexStartup::kept; return result;
        case Check::unreadable: result.outcome = IndexStartup::leftUnreadable; return result;
        case Check::newer: result.outcome = IndexStartup::leftNewerVersion; return result;
        case Check::missing:
            result.outcome = createEmptyIndex(path) ? IndexStartup::created : IndexStartup::createFailed;
            return result;
        case Check::damaged: break;
    }
    std::optional<std::string> setAside = renameToFreeName(path, path + ".damaged-" + compactTimestamp(now));
    if (!setAside) {
        result.outcome = IndexStartup::setAsideFailed;
        return result;
    }
    result.setAsidePath = std::move(*setAside);
    result.outcome = createEmptyIndex(path) ? IndexStartup::setAsideAndCreated : IndexStartup::createFailed;
    return result;
}

}  // namespace vorsk
