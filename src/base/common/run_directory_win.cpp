#include <windows.h>

#include <vector>

#include "common/run_paths.h"
#include "common/text_codec.h"

namespace vorsk {

std::string runDirectory() {
    // Long paths: grow the buffer until the whole module name fits.
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) {
            const std::u16string path(reinterpret_cast<const char16_t*>(buf.data()), n);
            return parentDirectory(utf16ToUtf8(path));
        }
        buf.resize(buf.size() * 2);
    }
}

}  // namespace vorsk
