#include "storage/record_file.h"

#include <algorithm>
#include <cstring>

#include "storage/crc32c.h"

namespace vorsk {

namespace {

constexpr std::string_view kMagic{"VORSKEDB", 8};
constexpr std::size_t kPrefixSize = 16;      // magic, version, prefix checksum
constexpr std::size_t kFixedHeadSize = 40;   // prefix and header, before the descriptors
constexpr std::size_t kDescriptorSize = 24;

void putU32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putU64(std::string& out, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t getU32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

std::uint64_t getU64(std::string_view in, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

// The header checksum covers the header fields after the prefix and the descriptors, not itself.
std::uint32_t headChecksum(std::string_view head) {
    const std::uint32_t crc = crc32c(0, head.substr(kPrefixSize, 20));
    return crc32c(crc, head.substr(kFixedHeadSize));
}

}  // namespace

std::string encodeRecordFileHead(const RecordTable& table) {
    const auto& fields = table.fields();
    std::string head(kFixedHeadSize + fields.size() * kDescriptorSize, '\0');
    std::memcpy(head.data(), kMagic.data(), kMagic.size());
    putU32(head, 8, kRecordFileVersion);
    putU32(head, 12, crc32c(0, std::string_view(head).substr(0, 12)));
    putU32(head, 16, static_cast<std::uint32_t>(fields.size()));
    putU32(head, 20, static_cast<std::uint32_t>(table.recordSize()));
    putU64(head, 24, table.count());
    putU32(head, 32, crc32c(0, table.recordBytes()));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t at = kFixedHeadSize + i * kDescriptorSize;
        head[at] = static_cast<char>(fields[i].gbkName.size());
        std::memcpy(head.data() + at + 1, fields[i].gbkName.data(), fields[i].gbkName.size());
        head[at + 17] = static_cast<char>(fields[i].type);
        putU32(head, at + 20, static_cast<std::uint32_t>(fields[i].width));
    }
    putU32(head, 36, headChecksum(head));
    return head;
}

DecodeResult decodeRecordFile(std::string&& file, RecordTable& table) {
    const std::string_view in(file);
    // The prefix is the same in every version, so a newer file is told apart from a damaged one.
    if (in.size() < kPrefixSize || in.substr(0, kMagic.size()) != kMagic) return DecodeResult::damaged;
    if (getU32(in, 12) != crc32c(0, in.substr(0, 12))) return DecodeResult::damaged;
    const std::uint32_t version = getU32(in, 8);
    if (version == 0) return DecodeResult::damaged;
    if (version > kRecordFileVersion) return DecodeResult::newerVersion;

    // Every size is checked against the bytes actually present before it is used.
    if (in.size() < kFixedHeadSize) return DecodeResult::damaged;
    const std::uint32_t fieldCount = getU32(in, 16);
    if (fieldCount == 0 || fieldCount > (in.size() - kFixedHeadSize) / kDescriptorSize) return DecodeResult::damaged;
    const std::size_t headSize = kFixedHeadSize + std::size_t{fieldCount} * kDescriptorSize;
    if (getU32(in, 36) != headChecksum(in.substr(0, headSize))) return DecodeResult::damaged;

    std::vector<RecordTable::RawField> raw;
    raw.reserve(fieldCount);
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const std::string_view d = in.substr(kFixedHeadSize + i * kDescriptorSize, kDescriptorSize);
        const std::size_t nameLength = static_cast<unsigned char>(d[0]);
        if (nameLength == 0 || nameLength > kMaxFieldNameBytes) return DecodeResult::damaged;
        const std::string_view unused = d.substr(1 + nameLength, 16 - nameLength);
        if (std::any_of(unused.begin(), unused.end(), [](char c) { return c != 0; })) return DecodeResult::damaged;
        if (d[18] != 0 || d[19] != 0) return DecodeResult::damaged;
        raw.push_back({std::string(d.substr(1, nameLength)), static_cast<unsigned char>(d[17]),
                       static_cast<std::int32_t>(getU32(d, 20))});
    }
    auto parsed = RecordTable::fromRawFields(std::move(raw));
    if (!parsed || parsed->recordSize() != getU32(in, 20)) return DecodeResult::damaged;

    const std::uint64_t count = getU64(in, 24);
    const std::size_t recordArea = in.size() - headSize;
    if (count > recordArea / parsed->recordSize() || count * parsed->recordSize() != recordArea) {
        return DecodeResult::damaged;
    }
    if (getU32(in, 32) != crc32c(0, in.substr(headSize))) return DecodeResult::damaged;

    parsed->adoptRecords(std::move(file), headSize, static_cast<std::size_t>(count));
    if (!parsed->recordsAreSound()) return DecodeResult::damaged;
    table = std::move(*parsed);
    return DecodeResult::ok;
}

}  // namespace vorsk
