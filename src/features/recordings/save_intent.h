// The note a save leaves beside a recording file while it puts the file and its index row in place:
// which row it is about to commit and whether an earlier file is being replaced, so that a save cut
// off by the end of the process can be finished or undone at the next start (save_repair.h).
//
// "<recording file>.intent" (the recording file is its name less the suffix) is a record file in
// the recording format's container (docs/RECORD_FILE_FORMAT.md) with the index's four fields plus
// "替换" and exactly one record: the row as the index will store it (texts cut to the same widths,
// so the two compare exactly) and 1 when an earlier recording file is set aside, else 0. It is
// written whole and put in place atomically before the save's first rename, so it is either there
// whole or not there; anything else counts as damaged.
#pragma once

#include <string>

#include "recordings/recording_files.h"
#include "storage/status.h"

namespace vorsk {

inline constexpr char kIntentSuffix[] = ".intent";

struct SaveIntent {
    IndexRow row;            // with the id the save will commit
    bool replacing = false;  // an earlier recording file is set aside under its backup name

    friend bool operator==(const SaveIntent&, const SaveIntent&) = default;
};

// The file's bytes; invalid when a text cannot be stored (GBK cannot hold it), as the index row
// could not be either.
Status encodeSaveIntent(const SaveIntent& intent, std::string& bytes);

// Puts `bytes` (from encodeSaveIntent) in place as `path`, flushed before the call returns.
Status writeSaveIntent(const std::string& path, const std::string& bytes);

// Fails with notFound when there is none; damaged when it is torn, too large, has foreign fields,
// not exactly one record or a flag other than 0 or 1; and with why it cannot be read now (locked,
// access denied, a directory, from a newer program) otherwise.
Status readSaveIntent(const std::string& path, SaveIntent& intent);

}  // namespace vorsk
