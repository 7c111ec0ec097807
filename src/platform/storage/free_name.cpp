#include "storage/free_name.h"

#include "storage/file_store.h"

namespace vorsk {

std::optional<std::string> renameToFreeName(const std::string& path, const std::string& base) {
    for (int n = 1; n <= 1000; ++n) {
        std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        const RenameOutcome moved = renameWithoutReplacing(path, target);
        if (moved == RenameOutcome::done) return target;
        if (moved == RenameOutcome::failed) break;
    }
    return std::nullopt;
}

}  // namespace vorsk
