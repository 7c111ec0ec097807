#include <windows.h>

#include "common/long_path.h"
#include "common/run_paths.h"
#include "recordings/locale_clock.h"
#include "recordings/recording_index.h"
#include "recordings/save_repair.h"
#include "recordings/storage_setup.h"
#include "storage/file_store.h"

namespace vorsk {

void prepareStorage(const std::string& runDirectory) {
    const std::string config = configDirectoryPath(runDirectory);
    // Neither result is examined: start-up goes on, and a save that then fails tells the user.
    if (!pathExists(config)) (void)CreateDirectoryW(widenFilePath(config).c_str(), nullptr);
    // A missing index is created; a damaged one is set aside under a name carrying the local time.
    IndexStartup done;
    (void)prepareRecordingIndex(indexPath(runDirectory), currentLocalTime(), done);
}

void repairSavesAtStart(const std::string& runDirectory) {
    (void)repairInterruptedSaves(configDirectoryPath(runDirectory), indexPath(runDirectory), currentLocalTime());
}

}  // namespace vorsk
