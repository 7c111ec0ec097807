// The repair at start of saves cut off by the end of their process (a crash, a power cut): each is
// finished when its index row was committed and undone when it was not, so that afterwards every
// listed recording has the file its row describes, and no file a save works with stays behind.
// The states and the rule: docs/RECORD_FILE_FORMAT.md, "Interrupted saves".
//
// Only for a copy of the program that runs alone: a save of another copy still under way would
// look like a cut-off one, and undoing it would take its file away.
#pragma once

#include <string>

#include "recordings/timestamp_text.h"

namespace vorsk {

struct SaveRepairReport {
    int finished = 0;     // the row was in the index: the new file kept, the earlier one removed
    int undone = 0;       // the row was not: the earlier file back in place, or the new one removed
    int restored = 0;     // no intent to go by and the recording file missing: its backup put back
    int keptAside = 0;    // no intent to go by and both files there: the backup kept as
                          // "<recording file>.earlier-<14 digits>"
    int leftAsFound = 0;  // an intent or an index that cannot be read now: nothing of that save
                          // touched, tried again at the next start
    int incomplete = 0;   // a rename or deletion failed: the intent stays for the next start
};

// `configDir` holds the recording files, `indexFile` is the index; `now` names a backup kept
// aside. Half-written files of atomic replaces ("<index>.tmp", and in `configDir` the ".tmp" of a
// recording file, a staging file or an intent) are deleted. A configDir that cannot be listed
// leaves everything as it is.
SaveRepairReport repairInterruptedSaves(const std::string& configDir, const std::string& indexFile,
                                        const CalendarTime& now);

}  // namespace vorsk
