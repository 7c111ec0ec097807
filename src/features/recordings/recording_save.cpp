#include "recordings/recording_save.h"

#include <algorithm>
#include <limits>

#include "storage/file_store.h"
#include "storage/record_database.h"

namespace vorsk {

std::int64_t nextIndexId(std::span<const IndexRow> rows, std::int64_t nowSeconds) {
    std::int64_t next = nowSeconds;
    for (const IndexRow& row : rows) {
        if (row.id == std::numeric_limits<std::int64_t>::max()) return row.id;
        next = std::max(next, row.id + 1);
    }
    return next;
}

std::string durationText(std::int64_t seconds) { return std::to_string(seconds) + "秒"; }

bool addIndexRowReplacing(std::string_view indexFile, IndexRow row, std::int64_t nowSeconds,
                          const SameFileName& sameFile, std::int64_t* writtenId) {
    RecordDatabase db;
    if (!db.open(indexFile)) return false;
    std::vector<IndexRow> rows;
    rows.reserve(db.recordCount());
    bool marked = false;
    while (!db.isAfterLast()) {
        IndexRow existing{db.readInteger(field::id), db.readText(field::fileName), {}, {}};
        if (sameFile(existing.fileName, row.fileName)) marked = db.deleteRecord() || marked;
        rows.push_back(std::move(existing));
        db.skip();
    }
    // Ids of the rows being replaced count too, so that a list still showing one never meets it
    // again under another recording.
    row.id = nextIndexId(rows, nowSeconds);
    const bool added = db.addBlankRecord() && db.writeInteger(field::id, row.id) &&
                       db.writeText(field::fileName, row.fileName) && db.writeText(field::duration, row.duration) &&
                       db.writeText(field::createdAt, row.createdAt) && (!marked || db.purgeDeleted());
    if (!added) {
        db.abandon();  // the rows marked for replacement stay
        return false;
    }
    if (!db.close()) return false;
    if (writtenId) *writtenId = row.id;
    return true;
}

SaveOutcome saveNamedRecording(const SaveRequest& request, std::span<const RecordedEvent> events,
                               const SameFileName& sameFile) {
    const std::string& target = request.recordingFile;
    const std::string staging = target + kStagingSuffix;
    const std::string backup = target + kBackupSuffix;
    // Removing the staging file and taking a failed save back are best effort: a staging file left
    // behind is replaced by the next save, and the outcome reported stays the failure.
    if (!saveRecording(staging, events)) {
        (void)removeFile(staging);
        return SaveOutcome::fileFailed;
    }
    const MoveOutcome setAside = renameReplacing(target, backup);
    if (setAside == MoveOutcome::failed) {
        (void)removeFile(staging);
        return SaveOutcome::fileFailed;
    }
    const bool replacing = setAside == MoveOutcome::done;
    // Puts the earlier recording back (renaming over the new file) or removes the new file.
    const auto takeBack = [&] {
        if (replacing) (void)renameReplacing(backup, target);
        else (void)removeFile(target);
    };
    if (renameReplacing(staging, target) != MoveOutcome::done) {
        (void)removeFile(staging);
        takeBack();
        return SaveOutcome::fileFailed;
    }
    if (!addIndexRowReplacing(request.indexFile, request.row, request.nowSeconds, sameFile)) {
        takeBack();
        return SaveOutcome::indexFailed;
    }
    // Only a backup this save made: one left by an interrupted save may be the sole copy of a recording.
    // A backup that cannot be removed only takes room; the recording is saved.
    if (replacing) (void)removeFile(backup);
    return SaveOutcome::saved;
}

}  // namespace vorsk
