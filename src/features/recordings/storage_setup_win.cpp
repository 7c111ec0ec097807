#include <windows.h>

#include "common/long_path.h"
#include "common/run_paths.h"
#include "recordings/locale_clock.h"
#include "recordings/recording_index.h"
#include "recordings/save_repair.h"
#include "recordings/storage_setup.h"

namespace vorsk {

void prepareStorage(const std::string& runDirectory) {
    const std::wstring config = widenFilePath(configDirectoryPath(runDirectory));
    // Neither result is examined: start-up goes on, and a save that then fails tells the user.
    if (GetFileAttributesW(config.c_str()) == INVALID_FILE_ATTRIBUTES) (void)CreateDirectoryW(config.c_str(), nullptr);
    // A missing index is created; a damaged one is set aside under a name carrying the local time.
    (void)prepareRecordingIndex(indexPath(runDirectory), currentLocalTime());
}

void repairSavesAtStart(const std::string& runDirectory) {
    (void)repairInterruptedSaves(configDirectoryPath(runDirectory), indexPath(runDirectory), currentLocalTime());
}

}  // namespace vorsk
