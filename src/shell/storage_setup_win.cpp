/*
 * Creates the config directory under the run directory when the system reports no attributes for
 * that path, as when it does not exist yet.
 */
#include <windows.h>

#include "common/run_paths.h"
#include "common/wide.h"
#include "shell/storage_setup.h"

namespace vorsk {

void prepareStorage(const std::string& runDirectory) {
    // The path is widened because the wide-character file calls below take UTF-16 paths.
    const std::wstring config = widen(configDirectoryPath(runDirectory));
    if (GetFileAttributesW(config.c_str()) == INVALID_FILE_ATTRIBUTES) CreateDirectoryW(config.c_str(), nullptr);
}

}  // namespace vorsk
