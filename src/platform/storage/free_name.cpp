/*
 * Tries `base`, then "<base>-2" up to "<base>-1000", through renameWithoutReplacing; only an
 * exists answer moves on to the next name, so a success or any other failure ends the search at
 * once.
 */
#include "storage/free_name.h"

#include "storage/file_store.h"

namespace vorsk {

Status renameToFreeName(const std::string& path, const std::string& base, std::string& target) {
    target.clear();
    Status moved;
    for (int n = 1; n <= 1000; ++n) {
        std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        moved = renameWithoutReplacing(path, name);
        if (moved.ok()) target = std::move(name);
        if (moved.code() != StatusCode::exists) break;
    }
    return moved;
}

}  // namespace vorsk
