#include "selftest/directory_probe.h"

#include <string_view>

#include "storage/file_store.h"

namespace vorsk {

bool canSaveAndDelete(const std::string& probePath) {
    constexpr std::string_view kContent = "Vorsk self-test\r\n";
    const std::string_view parts[] = {kContent};
    FileLock none;
    const bool saved = replaceFile(probePath, parts, none).ok();
    // Deleted also when the save failed half-way: nothing of the probe stays behind.
    const bool deleted = removeFile(probePath).ok();
    return saved && deleted;
}

}  // namespace vorsk
