// Encoding of a record table as a file (docs/RECORD_FILE_FORMAT.md) and its validating decoder.
#pragma once

#include <cstdint>
#include <string>

#include "storage/record_table.h"
#include "storage/status.h"

namespace vorsk {

// Everything of the file before the records: prefix, header, field descriptors. The records follow
// it unchanged (table.recordBytes()).
std::string encodeRecordFileHead(const RecordTable& table);

// Checks every byte of `file`; on ok, `table` holds its fields and records (taking over `file`'s
// buffer). Any damage, truncation or foreign content gives damaged, a sound prefix of a later
// version newerVersion; nothing is partly read.
Status decodeRecordFile(std::string&& file, RecordTable& table);

}  // namespace vorsk
