#include "recordings/recording_save.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "recordings/save_intent.h"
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

namespace {

// How the id of the row being added is chosen.
enum class IdRule {
    next,    // nextIndexId from the given seconds
    exactly, // the given id, which must still lie above every id of the index
};

// Adds `row` with the id `rule` gives and removes the earlier rows of the same file, in one change of
// the index. False, leaving the index as it was, when it cannot be opened or changed, or when the
// exact id is no longer above every other (another process added a row meanwhile).
bool addRowReplacing(std::string_view indexFile, IndexRow row, std::int64_t idFrom, IdRule rule,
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
    row.id = nextIndexId(rows, idFrom);
    if (rule == IdRule::exactly && row.id != idFrom) {
        db.abandon();
        return false;
    }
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

// The id a row added now would get; none when the index cannot be read.
std::optional<std::int64_t> plannedIndexId(std::string_view indexFile, std::int64_t nowSeconds) {
    RecordDatabase db;
    if (!db.open(indexFile)) return std::nullopt;
    std::vector<IndexRow> rows;
    rows.reserve(db.recordCount());
    for (; !db.isAfterLast(); db.skip()) rows.push_back({db.readInteger(field::id), {}, {}, {}});
    db.abandon();  // read only
    return nextIndexId(rows, nowSeconds);
}

}  // namespace

bool addIndexRowReplacing(std::string_view indexFile, IndexRow row, std::int64_t nowSeconds,
                          const SameFileName& sameFile, std::int64_t* writtenId) {
    return addRowReplacing(indexFile, std::move(row), nowSeconds, IdRule::next, sameFile, writtenId);
}

SaveOutcome saveNamedRecording(const SaveRequest& request, std::span<const RecordedEvent> events,
                               const SameFileName& sameFile, const SaveStepGate& gate) {
    const std::string& target = request.recordingFile;
    const std::string staging = target + kStagingSuffix;
    const std::string backup = target + kBackupSuffix;
    const std::string intentFile = target + kIntentSuffix;
    const auto stopAfter = [&gate](SaveStep step) { return gate && !gate(step); };

    // A cut-off save of this recording is repaired at the next start from what it left; a second
    // save over it would overwrite its intent or its backup, the earlier recording's only copy.
    if (pathExists(intentFile)) return SaveOutcome::unfinished;
    const bool replacing = pathExists(target);
    if (replacing && pathExists(backup)) return SaveOutcome::unfinished;

    // The id is chosen before anything is written, so that the intent can name the exact row.
    SaveIntent intent{request.row, replacing};
    const std::optional<std::int64_t> id = plannedIndexId(request.indexFile, request.nowSeconds);
    if (!id) return SaveOutcome::indexFailed;
    intent.row.id = *id;
    const std::optional<std::string> intentBytes = encodeSaveIntent(intent);
    if (!intentBytes) return SaveOutcome::indexFailed;

    // Removing the staging file and taking a failed save back are best effort: a staging file left
    // behind is replaced by the next save, and the outcome reported stays the failure. The intent
    // is removed only once the take-back is complete; otherwise the next start completes it.
    if (!saveRecording(staging, events)) {
        (void)removeFile(staging);
        return SaveOutcome::fileFailed;
    }
    if (stopAfter(SaveStep::stagingWritten)) return SaveOutcome::stopped;
    if (!writeSaveIntent(intentFile, *intentBytes)) {
        (void)removeFile(staging);
        return SaveOutcome::fileFailed;
    }
    if (stopAfter(SaveStep::intentWritten)) return SaveOutcome::stopped;
    if (replacing) {
        if (renameWithoutReplacing(target, backup) != RenameOutcome::done) {
            if (removeFile(staging)) (void)removeFile(intentFile);
            return SaveOutcome::fileFailed;
        }
        if (stopAfter(SaveStep::earlierSetAside)) return SaveOutcome::stopped;
    }
    // Never over a file: for a new name one that appeared meanwhile is not ours to replace.
    if (renameWithoutReplacing(staging, target) != RenameOutcome::done) {
        const bool removed = removeFile(staging);
        const bool restored = !replacing || renameReplacing(backup, target) == MoveOutcome::done;
        if (removed && restored) (void)removeFile(intentFile);
        return SaveOutcome::fileFailed;
    }
    if (stopAfter(SaveStep::newInPlace)) return SaveOutcome::stopped;
    if (!addRowReplacing(request.indexFile, intent.row, intent.row.id, IdRule::exactly, sameFile, nullptr)) {
        // Puts the earlier recording back (renaming over the new file) or removes the new file.
        const bool takenBack =
            replacing ? renameReplacing(backup, target) == MoveOutcome::done : removeFile(target);
        if (takenBack) (void)removeFile(intentFile);
        return SaveOutcome::indexFailed;
    }
    if (stopAfter(SaveStep::rowCommitted)) return SaveOutcome::stopped;
    // A backup that cannot be removed only takes room; the recording is saved, and the intent left
    // in place has the next start remove it.
    if (replacing) {
        if (!removeFile(backup)) return SaveOutcome::saved;
        if (stopAfter(SaveStep::backupRemoved)) return SaveOutcome::stopped;
    }
    (void)removeFile(intentFile);
    return SaveOutcome::saved;
}

}  // namespace vorsk
