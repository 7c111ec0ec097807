// Export and import of one recording: the recording's events to a file in the text form, and a
// text-form file or a recording file from another PC into the list, through the same save as a
// newly recorded one. Portable; what asks, tells and reads the clock is handed in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "recordings/recording_save.h"
#include "storage/status.h"

namespace vorsk {

struct ExchangeHost {
    std::function<bool()> confirmReplace;                  // an existing name: replace it?
    std::function<void(const std::string& message)> tell;  // a failure, in a plain message box
    std::function<std::int64_t()> nowSeconds;              // whole seconds since 1970 UTC
    std::function<std::string()> timestampNow;            // the index's creation-time text
    SameFileName sameFile;
};

// Writes the recording `name` of the run directory (all its fields) as text to `target`, whole or
// not at all. On a failure the host is told "导出失败：<file name>" and `target` is as it was. An
// empty recording writes the two head lines.
Status exportRecording(const std::string& runDirectory, std::string_view name, const std::string& target,
                       const ExchangeHost& host);

// Imports the file at `path` under its file name without the extension. Either the recording file
// and its index row are saved (ok: listed in the index), or nothing changes: declined when the name
// exists and the user kept the existing recording (nothing told); any other failure (unreadable,
// damaged, foreign, a name the rules refuse, or the save failed) is told to the host. A file holding
// no events is imported as an empty recording, as the recorder saves one.
Status importRecordingFile(const std::string& runDirectory, const std::string& path, const ExchangeHost& host);

}  // namespace vorsk
