// The storage beside the executable that must exist once the main window is up.
#pragma once

#include <string>

namespace vorsk {

// Creates the config directory when nothing of that name exists (a file named config counts as
// existing), then makes sure the recording index exists (created when missing, set aside and
// created anew when its content is damaged). Results are not examined: start-up goes on.
void prepareStorage(const std::string& runDirectory);

// Finishes or undoes the saves that ended processes left half done (recordings/save_repair.h),
// before anything reads the list. Only for the one copy of the program that runs; results are not
// examined: what cannot be repaired now is left as it is for the next start.
void repairSavesAtStart(const std::string& runDirectory);

}  // namespace vorsk
