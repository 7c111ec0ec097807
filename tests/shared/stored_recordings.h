// What a test reads back of a recording or of the index: the events or the rows, none when the
// file cannot be read. A test that needs the reason calls loadRecording or readIndexRows itself.
#pragma once

#include <string_view>
#include <vector>

#include "recordings/recording_files.h"

namespace vorsk::testing {

inline EventList storedEvents(std::string_view path) {
    EventList events;
    (void)loadRecording(path, events);
    return events;
}

inline std::vector<IndexRow> storedRows(std::string_view path) {
    std::vector<IndexRow> rows;
    (void)readIndexRows(path, rows);
    return rows;
}

}  // namespace vorsk::testing
