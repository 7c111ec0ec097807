// Encoding of a record table as a file (docs/RECORD_FILE_FORMAT.md) and its validating decoder.
#pragma once

#include <cstdint>
#include <string>

#include "storage/record_table.h"

namespace vorsk {

enum class DecodeResult { ok, damaged, newerVersion };

// Everything of the file before the records: prefix, header, field descriptors. The records follow
// it unchanged (table.recordBytes()).
std::string encodeRecordFileHead(const RecordTable& table);

// Checks every byte of `file`; on ok, `table` holds its fields and records (taking over `file`'s
// buffer). Any damage, truncation or foreign content gives damaged; nothing is partly read.
DecodeResult decodeRecordFile(std::string&& file, RecordTable& table);

}  // namespace vorsk
