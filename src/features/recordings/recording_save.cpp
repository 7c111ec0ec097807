#include "recordings/recording_save.h"

#include <algorithm>
#include <limits>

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
// the index. A failure leaves the index as it was: it cannot be opened or changed, or the exact id
// is no longer above every other (another process added a row meanwhile: exists).
Status addRowReplacing(std::string_view indexFile, IndexRow row, std::int64_t idFrom, IdRule rule,
                       const SameFileName& sameFile, std::int64_t* writtenId) {
    RecordDatabase db;
    if (Status opened = db.open(indexFile); !opened.ok()) return opened;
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
        return Status(StatusCode::exists, indexFile);
    }
    const bool added = db.addBlankRecord() && db.writeInteger(field::id, row.id) &&
                       db.writeText(field::fileName, row.fileName) && db.writeText(field::duration, row.duration) &&
                       db.writeText(field::createdAt, row.createdAt) && (!marked || db.purgeDeleted());
    if (!added) {
        db.abandon();  // the rows marked for replacement stay
        return Status(StatusCode::invalid, indexFile);
    }
    if (Status closed = db.close(); !closed.ok()) return closed;
    if (writtenId) *writtenId = row.id;
    return {};
}

// The id a row added now would get; fails when the index cannot be read.
Status plannedIndexId(std::string_view indexFile, std::int64_t nowSeconds, std::int64_t& id) {
    RecordDatabase db;
    if (Status opened = db.open(indexFile); !opened.ok()) return opened;
    std::vector<IndexRow> rows;
    rows.reserve(db.recordCount());
    for (; !db.isAfterLast(); db.skip()) rows.push_back({db.readInteger(field::id), {}, {}, {}});
    db.abandon();  // read only
    id = nextIndexId(rows, nowSeconds);
    return {};
}

}  // namespace

Status addIndexRowReplacing(std::string_view indexFile, IndexRow row, std::int64_t nowSeconds,
                            const SameFileName& sameFile, std::int64_t* writtenId) {
    return addRowReplacing(indexFile, std::move(row), nowSeconds, IdRule::next, sameFile, writtenId);
}

Status saveNamedRecording(const SaveRequest& request, std::span<const RecordedEvent> events,
                          const SameFileName& sameFile, const SaveStepGate& gate) {
    const std::string& target = request.recordingFile;
    const std::string staging = target + kStagingSuffix;
    const std::string backup = target + kBackupSuffix;
    const std::string intentFile = target + kIntentSuffix;
    const auto stopAfter = [&gate](SaveStep step) { return gate && !gate(step); };
    const auto stopped = [&target] { return Status(StatusCode::stopped, target); };

    // A cut-off save of this recording is repaired at the next start from what it left; a second
    // save over it would overwrite its intent or its backup, the earlier recording's only copy.
    if (pathExists(intentFile)) return Status(StatusCode::unfinished, intentFile);
    const bool replacing = pathExists(target);
    if (replacing && pathExists(backup)) return Status(StatusCode::unfinished, backup);

    // The id is chosen before anything is written, so that the intent can name the exact row.
    SaveIntent intent{request.row, replacing};
    if (Status planned = plannedIndexId(request.indexFile, request.nowSeconds, intent.row.id); !planned.ok())
        return planned;
    std::string intentBytes;
    if (Status encoded = encodeSaveIntent(intent, intentBytes); !encoded.ok()) return encoded;

    // Removing the staging file and taking a failed save back are best effort: a staging file left
    // behind is replaced by the next save, and the status reported stays the failure. The intent is
    // removed only once the take-back is complete; otherwise the next start completes it.
    if (Status written = saveRecording(staging, events); !written.ok()) {
        (void)removeFile(staging);
        return written;
    }
    if (stopAfter(SaveStep::stagingWritten)) return stopped();
    if (Status written = writeSaveIntent(intentFile, intentBytes); !written.ok()) {
        (void)removeFile(staging);
        return written;
    }
    if (stopAfter(SaveStep::intentWritten)) return stopped();
    if (replacing) {
        if (Status setAside = renameWithoutReplacing(target, backup); !setAside.ok()) {
            if (removeFile(staging).ok()) (void)removeFile(intentFile);
            return setAside;
        }
        if (stopAfter(SaveStep::earlierSetAside)) return stopped();
    }
    // Never over a file: for a new name one that appeared meanwhile is not ours to replace.
    if (Status placed = renameWithoutReplacing(staging, target); !placed.ok()) {
        const bool removed = removeFile(staging).ok();
        const bool restored = !replacing || renameReplacing(backup, target).ok();
        if (removed && restored) (void)removeFile(intentFile);
        return placed;
    }
    if (stopAfter(SaveStep::newInPlace)) return stopped();
    if (Status committed = addRowReplacing(request.indexFile, intent.row, intent.row.id, IdRule::exactly, sameFile, nullptr);
        !committed.ok()) {
        // Puts the earlier recording back (renaming over the new file) or removes the new file.
        const bool takenBack = replacing ? renameReplacing(backup, target).ok() : removeFile(target).ok();
        if (takenBack) (void)removeFile(intentFile);
        return committed;
    }
    if (stopAfter(SaveStep::rowCommitted)) return stopped();
    // A backup that cannot be removed only takes room; the recording is saved, and the intent left
    // in place has the next start remove it.
    if (replacing) {
        if (!removeFile(backup).ok()) return {};
        if (stopAfter(SaveStep::backupRemoved)) return stopped();
    }
    (void)removeFile(intentFile);
    return {};
}

}  // namespace vorsk
