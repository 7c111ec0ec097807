/*
 * Splits the auto-clicker key text at each " + " into key-name pieces.
 */
#include "autoclick/key_text.h"

namespace vorsk {

std::vector<std::string> splitKeyText(std::string_view keyText) {
    constexpr std::string_view kSeparator = " + ";
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = keyText.find(kSeparator, start)) != std::string_view::npos;
         start = at + kSeparator.size()) {
        parts.emplace_back(keyText.substr(start, at - start));
    }
    // A separator at the very end leaves start equal to the size, so no empty last piece is added.
    if (start < keyText.size()) parts.emplace_back(keyText.substr(start));
    return parts;
}

}  // namespace vorsk
