// The in-memory table behind a record database: the field list and the records, stored exactly as
// the file holds them (see docs/RECORD_FILE_FORMAT.md), plus the value conversions of read and write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "storage/record_format.h"

namespace vorsk {

// One field of a field list as callers give it: UTF-8 name, type number, width.
struct FieldDef {
    std::string_view name;
    int type = 0;
    int width = 0;
};

// A value for add record and modify: an integer or a UTF-8 text.
using FieldValue = std::variant<std::int64_t, std::string>;

// How a type number is stored. 1: 8-bit, 2: 16-bit, 3: 32-bit integer; 4 to 9: 64-bit integer;
// 10 to 12: text of at most `width` GBK bytes.
enum class FieldKind : std::uint8_t { int8, int16, int32, int64, text };

constexpr FieldKind fieldKindOf(int type) {
    if (type == 1) return FieldKind::int8;
    if (type == 2) return FieldKind::int16;
    if (type == 3) return FieldKind::int32;
    if (type >= 10) return FieldKind::text;
    return FieldKind::int64;
}

// Bytes of a field's slot in a record.
constexpr std::size_t slotSize(FieldKind kind, int width) {
    switch (kind) {
        case FieldKind::int8: return 1;
        case FieldKind::int16: return 2;
        case FieldKind::int32: return 4;
        case FieldKind::int64: return 8;
        case FieldKind::text: return record_format::kTextLengthBytes + static_cast<std::size_t>(width);
    }
    return 8;
}

// Bytes of a record of a valid field list.
constexpr std::size_t recordSizeOf(std::span<const FieldDef> fields) {
    std::size_t size = record_format::kRecordMarkBytes;
    for (const FieldDef& f : fields) size += slotSize(fieldKindOf(f.type), f.width);
    return size;
}

// The most records a file of a valid field list holds within the size a database reads.
constexpr std::size_t maxRecordsInFile(std::span<const FieldDef> fields) {
    return (record_format::kMaxFileBytes - record_format::headSize(fields.size())) / recordSizeOf(fields);
}

struct Field {
    std::string name;     // UTF-8
    std::string gbkName;  // as stored
    std::string foldedName;  // UTF-8, ASCII letters lower-cased, for lookups
    int type = 0;
    std::int32_t width = 0;  // as given; only text fields use it
    FieldKind kind = FieldKind::int64;
    std::uint32_t offset = 0;  // of the field's slot inside a record
    std::uint32_t size = 0;    // bytes of the slot
};

class RecordTable {
public:
    // The field list with create's checks (record_format.h): not empty; names of 1 to 16 GBK bytes,
    // unique ignoring ASCII case; type numbers 1 to 12; text widths 1 to 1024. Names are GBK here.
    struct RawField {
        std::string gbkName;
        int type = 0;
        std::int32_t width = 0;
    };
    static std::optional<RecordTable> fromRawFields(std::vector<RawField> fields);
    // Same, from UTF-8 names; a name GBK cannot hold fails.
    static std::optional<RecordTable> fromDefs(std::span<const FieldDef> defs);

    const std::vector<Field>& fields() const { return fields_; }
    std::size_t recordSize() const { return recordSize_; }
    std::size_t count() const { return count_; }

    // Index of the field named `name` (ASCII case ignored), or -1.
    int findField(std::string_view name) const;

    // Takes `records` (from `offset` on, count * recordSize bytes) as the stored records, unchecked.
    void adoptRecords(std::string&& storage, std::size_t offset, std::size_t count);
    std::string_view recordBytes() const;
    // Whether every record's mark is 0 or 1 and every text's length and padding are sound.
    bool recordsAreSound() const;

    void appendBlank();
    bool isDeleted(std::size_t record) const;
    void setDeleted(std::size_t record, bool deleted);
    // Removes the marked records; returns how many of them lay before `position`.
    std::size_t purgeDeleted(std::size_t position);

    // Integer fields give their value; a text field gives its leading integer (number rule).
    std::int64_t readInteger(std::size_t record, std::size_t field) const;
    // Text fields give their text as UTF-8; integer fields their decimal text.
    std::string readText(std::size_t record, std::size_t field) const;
    std::string_view storedText(std::size_t record, std::size_t field) const;  // GBK, text fields only

    // Integer fields saturate at their width; a text field takes the decimal text, cut to its width.
    void writeInteger(std::size_t record, std::size_t field, std::int64_t value);
    // Text fields take the text in GBK, cut to the width at a character boundary; integer fields its
    // leading integer. False (nothing changed) when GBK cannot hold the text.
    bool writeText(std::size_t record, std::size_t field, std::string_view utf8);
    bool writeValue(std::size_t record, std::size_t field, const FieldValue& value);
    // Whether writeValue would succeed: false only for a text GBK cannot hold, into a text field.
    bool canWrite(std::size_t field, const FieldValue& value) const;

private:
    char* slot(std::size_t record, std::size_t field);
    const char* slot(std::size_t record, std::size_t field) const;
    void storeGbkText(std::size_t record, std::size_t field, std::string_view gbk);

    std::vector<Field> fields_;
    std::size_t recordSize_ = record_format::kRecordMarkBytes;
    std::size_t count_ = 0;
    std::string storage_;
    std::size_t base_ = 0;  // records start here in storage_
    mutable std::size_t lastFound_ = 0;
};

}  // namespace vorsk
