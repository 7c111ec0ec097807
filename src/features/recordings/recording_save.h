// Saving a named recording: its file and its row in the index change together or not at all, so
// that a failed save can be tried again as if it never happened.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recordings/recording_files.h"

namespace vorsk {

// A new index row's id: the saving moment, or one past the largest id already in the index when
// that is later, so that two saves within one second (or after the clock was set back) still get
// ids of their own.
std::int64_t nextIndexId(std::span<const IndexRow> rows, std::int64_t nowSeconds);

// "<seconds>秒", with a minus sign when the clock was set back during the recording.
std::string durationText(std::int64_t seconds);

// Whether two recording names name the same file (the file system's comparison).
using SameFileName = std::function<bool(std::string_view, std::string_view)>;

// Adds `row` to the index with the id of nextIndexId, and removes the earlier rows whose name is
// the same file as row.fileName (one row per file). The id written is returned in `writtenId`.
// A failure leaves the index as it was: it cannot be opened, the row cannot be added (invalid) or
// the change cannot be saved.
Status addIndexRowReplacing(std::string_view indexFile, IndexRow row, std::int64_t nowSeconds,
                            const SameFileName& sameFile, std::int64_t* writtenId = nullptr);

struct SaveRequest {
    std::string recordingFile;  // config\<name>.EDB
    std::string indexFile;      // luzhi.edb
    IndexRow row;               // its id is chosen on save
    std::int64_t nowSeconds = 0;
};

// The steps of a save, in order; a step that does not apply (nothing to set aside) is not passed.
enum class SaveStep {
    stagingWritten,   // the events are in the staging file
    intentWritten,    // the intent names the row and whether an earlier file is replaced
    earlierSetAside,  // the earlier recording file is under its backup name
    newInPlace,       // the staging file is the recording file
    rowCommitted,     // the index holds the row
    backupRemoved,    // the earlier recording file is gone
};
// Asked after each step; false stops the save there, with nothing taken back, as if the process had
// ended at that moment. For tests of the repair at start.
using SaveStepGate = std::function<bool(SaveStep)>;

// The events go to a staging file beside the recording file (kStagingSuffix appended: it never
// ends in ".EDB", so it is never taken for a recording), written whole and flushed. Then the intent
// (save_intent.h) is put in place, naming the row about to be committed, with the id chosen now. An
// existing recording file is renamed to its backup name (kBackupSuffix), the staging file is renamed
// into place, and then the index row is committed (the index itself is replaced atomically). When
// the row fails, the new file is removed and the backup renamed back; on success the backup is
// deleted. The intent goes last, and only once its save is wholly done or wholly taken back: until
// then it tells the repair at the next start what to finish or undo. Every step after the writes is
// a rename or a deletion, which needs no free space, so the way back works on a full disk too.
//
// After a failure nothing has changed (no new file, the replaced one back in place, no row added),
// and the status names the file that failed (a save's own file, the recording file or the index)
// and why. Two failures are the save's own: unfinished when an earlier save of this recording was
// cut off and waits for the repair at the next start (its intent or backup file is there; nothing
// was done), and stopped when the step gate said stop (left as an ended process would leave it).
inline constexpr char kStagingSuffix[] = ".saving";
inline constexpr char kBackupSuffix[] = ".replaced";
Status saveNamedRecording(const SaveRequest& request, std::span<const RecordedEvent> events,
                          const SameFileName& sameFile, const SaveStepGate& gate = {});

}  // namespace vorsk
