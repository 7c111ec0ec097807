// The program-wide values: made at start, released by the exit clean-up.
#pragma once

#include <string>

#include "recordings/recorded_event.h"

namespace vorsk {

struct ProgramValues {
    EventList eventList;              // the events of the recording being made or played
    std::string editedRecordingName;  // the recording open in the editor
    std::string skinLibraryPath;      // "" when no skin library was found
    std::string runDirectory;         // the directory of the executable, no trailing backslash
};

}  // namespace vorsk
