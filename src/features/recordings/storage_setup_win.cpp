#include <windows.h>

#include <string>

#include "common/long_path.h"
#include "common/run_paths.h"
#include "recordings/locale_clock.h"
#include "recordings/recording_index.h"
#include "recordings/save_repair.h"
#include "recordings/storage_setup.h"
#include "storage/failure_log_win.h"
#include "storage/file_store.h"

namespace vorsk {

void prepareStorage(const std::string& runDirectory) {
    const std::string config = configDirectoryPath(runDirectory);
    // Start-up goes on whatever happens here: a save that then fails tells the user; the log keeps
    // the cause.
    if (!pathExists(config) && !CreateDirectoryW(widenFilePath(config).c_str(), nullptr))
        logSystemFailure("storage", "CreateDirectoryW " + config, GetLastError());
    // A missing index is created; a damaged one is set aside under a name carrying the local time.
    IndexStartup done;
    if (const Status prepared = prepareRecordingIndex(indexPath(runDirectory), currentLocalTime(), done); !prepared.ok())
        logFailure("storage", "the recording index cannot be prepared: " + prepared.toString());
    if (done.action == IndexStartup::Action::setAsideAndCreated)
        logFailure("storage", "a damaged recording index was set aside as " + done.setAsidePath);
}

void repairSavesAtStart(const std::string& runDirectory) {
    const SaveRepairReport report =
        repairInterruptedSaves(configDirectoryPath(runDirectory), indexPath(runDirectory), currentLocalTime());
    if (report.finished + report.undone + report.restored + report.keptAside + report.leftAsFound + report.incomplete == 0)
        return;
    logFailure("storage", "interrupted saves repaired: " + std::to_string(report.finished) + " finished, " +
                              std::to_string(report.undone) + " undone, " + std::to_string(report.restored) +
                              " restored, " + std::to_string(report.keptAside) + " kept aside, " +
                              std::to_string(report.leftAsFound) + " left as found, " +
                              std::to_string(report.incomplete) + " incomplete");
}

}  // namespace vorsk
