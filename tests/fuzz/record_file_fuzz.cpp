// libFuzzer target: decoding a record file and reading everything a valid one holds.
//
// The first input byte picks whether the checksums of the rest are put right before decoding, so
// that the fuzzer also reaches the checks that stand behind the checksums.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shared/record_file_checksums.h"
#include "storage/record_file.h"
#include "storage/record_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorsk;
    if (size == 0) return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) testing::fixRecordFileChecksums(bytes);

    RecordTable table;
    if (!decodeRecordFile(std::string(bytes), table).ok()) return 0;

    // A file that decodes is read back whole and encodes to exactly the same bytes.
    for (std::size_t r = 0; r < table.count(); ++r) {
        (void)table.isDeleted(r);
        for (std::size_t f = 0; f < table.fields().size(); ++f) {
            (void)table.readInteger(r, f);
            (void)table.readText(r, f);
        }
    }
    const std::string again = encodeRecordFileHead(table) + std::string(table.recordBytes());
    if (again != bytes) std::abort();

    // Changing it keeps it decodable.
    for (std::size_t f = 0; f < table.fields().size(); ++f) {
        (void)table.findField(table.fields()[f].name);
        if (table.count() > 0) table.writeText(0, f, "录制 text 1234567890");
    }
    table.appendBlank();
    table.setDeleted(0, true);
    table.purgeDeleted(0);
    RecordTable reread;
    if (!decodeRecordFile(encodeRecordFileHead(table) + std::string(table.recordBytes()), reread).ok()) {
        std::abort();
    }
    return 0;
}
