/*
 * Writes and reads the on-disk form of a RecordTable. encodeRecordFileHead builds the prefix, the
 * header and the field descriptors, and the caller appends the table's record bytes after them.
 * decodeRecordFile checks a whole file in layers: the prefix, the header checksum, the
 * descriptors, the field list, the record count and records checksum, then the contents of every
 * record. Only after all of that does it replace the caller's table. Both sides share
 * record_format's offsets and one header checksum routine, so a change of layout must touch both.
 */
#include "storage/record_file.h"

#include <algorithm>
#include <cstring>

#include "storage/crc32c.h"
#include "storage/little_endian.h"
#include "storage/record_format.h"

namespace vorsk {

namespace {

using namespace record_format;

// Reads a little-endian u32 at byte `at`; callers make sure the four bytes are present before
// calling.
std::uint32_t loadU32(std::string_view in, std::size_t at) { return loadLittleEndian<std::uint32_t>(in.data() + at); }

void storeU32(std::string& out, std::size_t at, std::uint32_t v) { storeLittleEndian(out.data() + at, v); }

// The header checksum covers the header fields before it and the descriptors, not itself.
std::uint32_t headChecksum(std::string_view head) {
    // Skips the prefix, which has its own checksum, and stops at the checksum field. The second
    // call continues the running CRC over everything from kFixedHeadSize on, so the checksum's own
    // four bytes are never summed. The view passed in must end where the records start, or record
    // bytes would enter the sum.
    const std::uint32_t crc = crc32c(0, head.substr(kPrefixSize, kHeadChecksumAt - kPrefixSize));
    return crc32c(crc, head.substr(kFixedHeadSize));
}

}  // namespace

std::string encodeRecordFileHead(const RecordTable& table) {
    const auto& fields = table.fields();
    // Zero-filled, so every descriptor's unused name bytes and its two reserved bytes are already
    // zero, as the decoder demands.
    std::string head(headSize(fields.size()), '\0');
    std::memcpy(head.data() + kMagicAt, kMagic.data(), kMagic.size());
    storeU32(head, kVersionAt, kVersion);
    // Computed after magic and version are stored, and covers only the bytes before this field.
    storeU32(head, kPrefixChecksumAt, crc32c(0, std::string_view(head).substr(0, kPrefixChecksumAt)));
    storeU32(head, kFieldCountAt, static_cast<std::uint32_t>(fields.size()));
    storeU32(head, kRecordSizeAt, static_cast<std::uint32_t>(table.recordSize()));
    storeLittleEndian(head.data() + kRecordCountAt, std::uint64_t{table.count()});
    // Sums exactly the bytes the caller appends after this head.
    storeU32(head, kRecordsChecksumAt, crc32c(0, table.recordBytes()));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        char* d = head.data() + kFixedHeadSize + i * kDescriptorSize;
        // The name length fits one byte because fromRawFields limits names to kMaxFieldNameBytes.
        d[kNameLengthAt] = static_cast<char>(fields[i].gbkName.size());
        std::memcpy(d + kNameAt, fields[i].gbkName.data(), fields[i].gbkName.size());
        d[kTypeAt] = static_cast<char>(fields[i].type);
        storeLittleEndian(d + kWidthAt, fields[i].width);
    }
    // Must come last, since the header checksum covers every field and descriptor stored above.
    storeU32(head, kHeadChecksumAt, headChecksum(head));
    return head;
}

Status decodeRecordFile(std::string&& file, RecordTable& table) {
    const std::string_view in(file);
    const auto damaged = [] { return Status(StatusCode::damaged); };
    // The prefix is the same in every version, so a newer file is told apart from a damaged one.
    if (in.size() < kPrefixSize || in.substr(kMagicAt, kMagic.size()) != kMagic) return damaged();
    // The prefix checksum is tested before the version is trusted, so a corrupted version number
    // reads as damaged, not as newerVersion.
    if (loadU32(in, kPrefixChecksumAt) != crc32c(0, in.substr(0, kPrefixChecksumAt))) return damaged();
    const std::uint32_t version = loadU32(in, kVersionAt);
    if (version == 0) return damaged();
    if (version > kVersion) return Status(StatusCode::newerVersion);

    // Every size is checked against the bytes actually present before it is used.
    if (in.size() < kFixedHeadSize) return damaged();
    const std::uint32_t fieldCount = loadU32(in, kFieldCountAt);
    // Bounds fieldCount by the descriptors that fit in the bytes present, so recordsAt never
    // exceeds in.size(). Example: a 100-byte file allows at most (100 - 40) / 24 = 2 fields.
    if (fieldCount == 0 || fieldCount > (in.size() - kFixedHeadSize) / kDescriptorSize) return damaged();
    const std::size_t recordsAt = headSize(fieldCount);
    // The header checksum is verified before any descriptor is interpreted.
    if (loadU32(in, kHeadChecksumAt) != headChecksum(in.substr(0, recordsAt))) return damaged();

    std::vector<RecordTable::RawField> raw;
    raw.reserve(fieldCount);
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const std::string_view d = in.substr(kFixedHeadSize + i * kDescriptorSize, kDescriptorSize);
        const std::size_t nameLength = static_cast<unsigned char>(d[kNameLengthAt]);
        if (nameLength == 0 || nameLength > kMaxFieldNameBytes) return damaged();
        // The name area must be zero after the name, so only the encoder's exact layout is
        // accepted.
        const std::string_view unused = d.substr(kNameAt + nameLength, kMaxFieldNameBytes - nameLength);
        if (std::any_of(unused.begin(), unused.end(), [](char c) { return c != 0; })) return damaged();
        if (d[kReservedAt] != 0 || d[kReservedAt + 1] != 0) return damaged();
        raw.push_back({std::string(d.substr(kNameAt, nameLength)), static_cast<unsigned char>(d[kTypeAt]),
                       loadLittleEndian<std::int32_t>(d.data() + kWidthAt)});
    }
    // fromRawFields applies the create checks and derives the record size, which must equal the
    // stored one.
    auto parsed = RecordTable::fromRawFields(std::move(raw));
    if (!parsed || parsed->recordSize() != loadU32(in, kRecordSizeAt)) return damaged();

    const auto count = loadLittleEndian<std::uint64_t>(in.data() + kRecordCountAt);
    const std::size_t recordArea = in.size() - recordsAt;
    // The first test bounds count so the multiplication cannot overflow. The second requires the
    // area to hold exactly count records with no trailing bytes. Example: a record size of 18 and
    // a 54-byte area demand a count of 3.
    if (count > recordArea / parsed->recordSize() || count * parsed->recordSize() != recordArea) {
        return damaged();
    }
    if (loadU32(in, kRecordsChecksumAt) != crc32c(0, in.substr(recordsAt))) return damaged();

    // The whole file buffer is moved in, with the records starting at recordsAt inside it, so
    // nothing is copied.
    parsed->adoptRecords(std::move(file), recordsAt, static_cast<std::size_t>(count));
    if (!parsed->recordsAreSound()) return damaged();
    // The caller's table is assigned only after every check has passed; on damaged it is left as
    // it was.
    table = std::move(*parsed);
    return {};
}

}  // namespace vorsk
