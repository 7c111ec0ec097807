// Reading the bytes of a text file that a person may have saved from Notepad or Excel: UTF-8 with
// or without a byte-order mark, UTF-16 (either byte order) with its mark, or GBK, which Excel
// writes for "CSV" in a Chinese locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "storage/status.h"

namespace vorsk {

struct DecodedText {
    std::string_view utf8;  // the text without its byte-order mark; on a fault, the lines before
                            // the faulty one (so that a reader can still name an earlier fault)
    Status status;          // ok, or badText at the line of the first byte that is not text in the
                            // encoding, with a short Chinese reason
    bool ok() const { return status.ok(); }
};

// A UTF-8 or UTF-16 byte-order mark decides the encoding, and then every byte must be valid in it.
// Without a mark the bytes are UTF-8 when they are valid UTF-8, else GBK when they are valid GBK;
// bytes that are neither are named at the line where the reading that goes further fails.
// The text views `bytes` when they are UTF-8 already and `storage` (overwritten) otherwise.
// Linear in the input.
DecodedText decodeTextFile(std::string_view bytes, std::string& storage);

// Offset of the first byte that does not belong to a well-formed UTF-8 sequence (overlong forms,
// surrogates and code points above U+10FFFF are not); the size when there is none.
std::size_t firstInvalidUtf8(std::string_view bytes);

// Offset of the first byte that does not belong to a GBK character: a byte 00-7F, or a lead byte
// 81-FE followed by a trail byte 40-7E or 80-FE; the size when there is none.
std::size_t firstInvalidGbk(std::string_view bytes);

}  // namespace vorsk
