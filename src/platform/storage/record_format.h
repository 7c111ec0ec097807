// The layout of a record file (docs/RECORD_FILE_FORMAT.md) as named constants, shared by the
// encoder and the decoder (record_file.cpp), the in-memory table (record_table.cpp), the
// database's read limit and whoever sizes a file from outside (the text form's event limit).
// Every integer in the file is little-endian (little_endian.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorsk::record_format {

inline constexpr std::string_view kMagic{"VORSKEDB", 8};
inline constexpr std::uint32_t kVersion = 1;  // the version this program writes, and the newest it reads

// Prefix: the same in every version, so that a newer file is told apart from a damaged one.
inline constexpr std::size_t kMagicAt = 0;
inline constexpr std::size_t kVersionAt = 8;          // u32
inline constexpr std::size_t kPrefixChecksumAt = 12;  // u32: CRC-32C of the bytes before it
inline constexpr std::size_t kPrefixSize = 16;

// Header of version 1, after the prefix.
inline constexpr std::size_t kFieldCountAt = 16;       // u32
inline constexpr std::size_t kRecordSizeAt = 20;       // u32
inline constexpr std::size_t kRecordCountAt = 24;      // u64
inline constexpr std::size_t kRecordsChecksumAt = 32;  // u32: CRC-32C of the record area
inline constexpr std::size_t kHeadChecksumAt = 36;     // u32: CRC-32C of the header before it, then the descriptors
inline constexpr std::size_t kFixedHeadSize = 40;      // prefix and header: where the descriptors start

// Field descriptor, one per field after the header; offsets within the descriptor.
inline constexpr std::size_t kDescriptorSize = 24;
inline constexpr std::size_t kNameLengthAt = 0;  // u8
inline constexpr std::size_t kNameAt = 1;        // kMaxFieldNameBytes bytes: the name, then zeros
inline constexpr std::size_t kTypeAt = 17;       // u8
inline constexpr std::size_t kReservedAt = 18;   // two zero bytes
inline constexpr std::size_t kWidthAt = 20;      // s32

// What a field list may hold.
inline constexpr std::size_t kMaxFieldNameBytes = 16;  // GBK bytes
inline constexpr int kMinFieldType = 1;
inline constexpr int kMaxFieldType = 12;
inline constexpr int kMaxTextWidth = 1024;  // GBK bytes

// A record: the deletion mark, then each field's slot; a text slot starts with the text's length.
inline constexpr std::size_t kRecordMarkBytes = 1;
inline constexpr std::size_t kTextLengthBytes = 2;  // u16

// The largest file a database reads.
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

// Bytes before the records of a file with `fieldCount` fields.
constexpr std::size_t headSize(std::size_t fieldCount) { return kFixedHeadSize + fieldCount * kDescriptorSize; }

}  // namespace vorsk::record_format
