#include "recordings/save_repair.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "common/ascii_case.h"
#include "recordings/recording_files.h"
#include "recordings/recording_save.h"
#include "recordings/save_intent.h"
#include "storage/file_store.h"
#include "storage/free_name.h"
#include "storage/record_database.h"

namespace vorsk {

namespace {

constexpr std::string_view kRecordingExtension = ".EDB";
constexpr std::string_view kHalfWrittenSuffix = ".tmp";  // what replaceFile writes before its rename

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && equalIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

// A name (after the last separator) of something and ".EDB".
bool isRecordingFile(std::string_view path) {
    if (!endsWithIgnoringCase(path, kRecordingExtension)) return false;
    const std::string_view name = path.substr(path.find_last_of("\\/") + 1);
    return name.size() > kRecordingExtension.size();
}

// `path` less `suffix` when it is "<something>.EDB<suffix>": the recording file it belongs to.
// Letter case is ignored, as Windows ignores it; what is cut off is the suffix's length only.
std::optional<std::string> recordingFileOf(std::string_view path, std::string_view suffix) {
    if (!endsWithIgnoringCase(path, suffix)) return std::nullopt;
    const std::string_view stem = path.substr(0, path.size() - suffix.size());
    return isRecordingFile(stem) ? std::optional<std::string>(stem) : std::nullopt;
}

// A file that an atomic replace was writing when its process ended: never in place, never read.
bool isHalfWritten(std::string_view path) {
    if (!endsWithIgnoringCase(path, kHalfWrittenSuffix)) return false;
    const std::string_view stem = path.substr(0, path.size() - kHalfWrittenSuffix.size());
    return recordingFileOf(stem, kStagingSuffix) || recordingFileOf(stem, kIntentSuffix) || isRecordingFile(stem);
}

// What saves of one recording file left.
struct Leftovers {
    std::string staging, backup, intent;  // empty when not there
};

// The live rows of the index; fails when it cannot be read or is not an index. A missing index has
// no rows: nothing was committed to it.
Status committedRows(const std::string& indexFile, std::vector<IndexRow>& rows) {
    rows.clear();
    RecordDatabase db;
    if (Status opened = db.open(indexFile); !opened.ok()) return opened.code() == StatusCode::notFound ? Status() : opened;
    if (!hasFields(db, kIndexSchema)) return Status(StatusCode::damaged, indexFile);
    for (; !db.isAfterLast(); db.skip()) {
        if (db.isDeleted()) continue;
        rows.push_back({db.readInteger(field::id), db.readText(field::fileName), db.readText(field::duration),
                        db.readText(field::createdAt)});
    }
    db.abandon();  // read only
    return {};
}

}  // namespace

SaveRepairReport repairInterruptedSaves(const std::string& configDir, const std::string& indexFile,
                                        const CalendarTime& now) {
    SaveRepairReport report;
    (void)removeFile(indexFile + std::string(kHalfWrittenSuffix));
    std::vector<std::string> files;
    if (!filesInDirectory(configDir, files).ok()) return report;

    std::map<std::string, Leftovers> saves;  // by recording file
    for (const std::string& path : files) {
        if (isHalfWritten(path)) {
            (void)removeFile(path);  // one that stays is tried again at the next start
        } else if (auto target = recordingFileOf(path, kStagingSuffix)) {
            saves[*target].staging = path;
        } else if (auto target = recordingFileOf(path, kBackupSuffix)) {
            saves[*target].backup = path;
        } else if (auto target = recordingFileOf(path, kIntentSuffix)) {
            saves[*target].intent = path;
        }
    }

    std::optional<Status> indexRead;  // read once, when an intent needs it
    std::vector<IndexRow> index;
    for (auto& [target, left] : saves) {
        SaveIntent intent;
        const Status read = left.intent.empty() ? Status(StatusCode::notFound) : readSaveIntent(left.intent, intent);
        // No intent and a damaged one tell nothing; any other failure is one of now.
        if (!read.ok() && read.code() != StatusCode::notFound && read.code() != StatusCode::damaged) {
            ++report.leftAsFound;
            continue;
        }
        std::optional<bool> committed;  // known only from an intent
        if (read.ok()) {
            if (!indexRead) indexRead = committedRows(indexFile, index);
            if (!indexRead->ok()) {
                ++report.leftAsFound;
                continue;
            }
            committed = std::ranges::find(index, intent.row) != index.end();
        }
        // The staging file is renamed into place before the row is committed, so one still there
        // never holds what a row describes.
        bool ok = left.staging.empty() || removeFile(left.staging).ok();
        if (committed) {
            if (intent.replacing) {
                // The backup is this save's, the earlier recording. Deleted only beside the new file
                // its committed row describes; otherwise it goes back into place (over the new file).
                if (!left.backup.empty()) {
                    if (*committed && pathExists(target)) ok = removeFile(left.backup).ok() && ok;
                    else ok = renameReplacing(left.backup, target).ok() && ok;
                    left.backup.clear();
                }
            } else if (!*committed) {
                ok = removeFile(target).ok() && ok;  // the new file of a new name, or nothing yet
            }
            ++(*committed ? report.finished : report.undone);
        }
        // A backup no intent accounts for (none, a damaged one, or one of a new name). Without the
        // recording file the save was cut off between setting the earlier file aside and putting
        // the new one in place, before any commit: the backup goes back. With both there nothing
        // tells which one the row describes, so both are kept, the backup under a name of its own
        // that no save touches and the user can still import.
        if (!left.backup.empty()) {
            if (!pathExists(target)) {
                const bool back = renameReplacing(left.backup, target).ok();
                ok = back && ok;
                report.restored += back ? 1 : 0;
            } else {
                const std::string base = target + ".earlier-" + compactTimestamp(now);
                std::string keptAs;
                const bool aside = renameToFreeName(left.backup, base, keptAs).ok();
                ok = aside && ok;
                report.keptAside += aside ? 1 : 0;
            }
        }
        if (ok && !left.intent.empty()) ok = removeFile(left.intent).ok();
        if (!ok) ++report.incomplete;
    }
    return report;
}

}  // namespace vorsk
