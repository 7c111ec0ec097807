// The storage beside the executable that must exist once the main window is up.
#pragma once

#include <string>

namespace vorsk {

// Creates the config directory when nothing of that name exists (a file named config counts as
// existing), then makes sure the recording index exists (created when missing, set aside and
// created anew when its content is damaged). Results are not examined: start-up goes on.
void prepareStorage(const std::string& runDirectory);

}  // namespace vorsk
