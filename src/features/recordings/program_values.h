// The program-wide values: made at start, released by the exit clean-up.
#pragma once

#include <string>

namespace vorsk {

struct ProgramValues {
    std::string editedRecordingName;  // the recording open in the editor
    std::string skinLibraryPath;      // "" when no skin library was found
    std::string runDirectory;         // the directory of the executable, no trailing backslash
};

}  // namespace vorsk
