/*
 * Builds a RecordTable's field list from GBK or UTF-8 definitions, then reads and writes records
 * in place, in the same bytes the file holds. Records lie in storage_ from base_ on, recordSize_
 * bytes each: a deletion mark byte, then each field's slot at an offset fixed when the list was
 * built. A text slot holds a u16 length, the GBK bytes and zero padding up to the width. Reads
 * turn GBK into UTF-8 and integers into decimal text; writes convert back, saturating integers and
 * cutting texts at the width. findField remembers its last hit in a mutable member to speed up
 * lookups made in field order.
 */
#include "storage/record_table.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/ascii_case.h"
#include "common/number_text.h"
#include "common/text_codec.h"
#include "storage/little_endian.h"

namespace vorsk {

namespace {

using record_format::kTextLengthBytes;

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// GBK and UTF-8 agree on ASCII; only other texts need the codec.
std::optional<std::string> toGbk(std::string_view utf8) {
    // Pure ASCII is copied without calling the codec; otherwise utf8ToGbk may give nullopt, which
    // callers pass on as failure.
    if (isAscii(utf8)) return std::string(utf8);
    return utf8ToGbk(utf8);
}

std::string fromGbk(std::string_view gbk) {
    if (isAscii(gbk)) return std::string(gbk);
    return gbkToUtf8(gbk);
}

// Field names are short: eight bytes at a time beats a call into the C library's memcmp.
bool sameBytes(std::string_view a, std::string_view b) {
    // Compares 8-byte chunks loaded through memcpy, which is free of alignment limits, then the 0
    // to 7 bytes left one by one. Example: an 11-byte name takes one chunk and three single bytes.
    if (a.size() != b.size()) return false;
    std::size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) return false;
    }
    for (; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

template <typename T>
T saturate(std::int64_t v) {
    // Clamps to T's range before narrowing: saturate<int8_t>(300) gives 127 and
    // saturate<int8_t>(-200) gives -128.
    return static_cast<T>(std::clamp<std::int64_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

}  // namespace

std::optional<RecordTable> RecordTable::fromRawFields(std::vector<RawField> raw) {
    if (raw.empty()) return std::nullopt;
    RecordTable table;
    std::vector<std::string> foldedGbk;
    // Slots start after the one mark byte. The running offset is 64-bit so it cannot wrap before
    // the limit test below.
    std::uint64_t offset = record_format::kRecordMarkBytes;
    for (auto& r : raw) {
        if (r.gbkName.empty() || r.gbkName.size() > record_format::kMaxFieldNameBytes) return std::nullopt;
        if (r.type < record_format::kMinFieldType || r.type > record_format::kMaxFieldType) return std::nullopt;
        const FieldKind kind = fieldKindOf(r.type);
        if (kind == FieldKind::text && (r.width < 1 || r.width > record_format::kMaxTextWidth)) return std::nullopt;
        std::string folded = foldAsciiCaseGbk(r.gbkName);
        // Uniqueness is tested on the GBK names folded by ASCII case, with a linear search for
        // each field.
        if (std::find(foldedGbk.begin(), foldedGbk.end(), folded) != foldedGbk.end()) return std::nullopt;
        foldedGbk.push_back(std::move(folded));

        Field f;
        f.name = fromGbk(r.gbkName);
        f.foldedName = asciiLowered(f.name);
        f.gbkName = std::move(r.gbkName);
        f.type = r.type;
        f.width = r.width;
        f.kind = kind;
        f.offset = static_cast<std::uint32_t>(offset);
        // Example: int32, text of width 10 and int8 give offsets 1, 5 and 17, and a record size of
        // 18.
        f.size = static_cast<std::uint32_t>(slotSize(kind, r.width));
        offset += f.size;
        // Keeps every offset and the record size within the u32 fields here and in the file
        // header.
        if (offset > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        table.fields_.push_back(std::move(f));
    }
    table.recordSize_ = static_cast<std::size_t>(offset);
    return table;
}

std::optional<RecordTable> RecordTable::fromDefs(std::span<const FieldDef> defs) {
    std::vector<RawField> raw;
    raw.reserve(defs.size());
    for (const auto& s : defs) {
        // One name GBK cannot hold fails the whole list.
        auto gbk = toGbk(s.name);
        if (!gbk) return std::nullopt;
        raw.push_back({std::move(*gbk), s.type, s.width});
    }
    return fromRawFields(std::move(raw));
}

int RecordTable::findField(std::string_view name) const {
    // Callers address the fields in order, record after record: try the one after the last hit first.
    const std::size_t n = fields_.size();
    if (n == 0) return -1;
    // After the last field the guess wraps to field 0. Since lastFound_ starts at 0, the first
    // guess is field 1 (field 0 in a one-field table).
    const std::size_t guess = lastFound_ + 1 < n ? lastFound_ + 1 : 0;
    if (sameBytes(fields_[guess].name, name)) {
        lastFound_ = guess;
        return static_cast<int>(guess);
    }
    // The byte-exact pass is cheap; the case-ignoring pass below runs only when no name matches
    // byte for byte.
    for (std::size_t i = 0; i < n; ++i) {
        if (sameBytes(fields_[i].name, name)) {
            lastFound_ = i;
            return static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (equalIgnoringAsciiCase(name, fields_[i].foldedName)) {
            lastFound_ = i;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void RecordTable::adoptRecords(std::string&& storage, std::size_t offset, std::size_t count) {
    // storage_ keeps the file's head bytes before base_; appends and purges act only on what
    // follows.
    storage_ = std::move(storage);
    base_ = offset;
    count_ = count;
}

std::string_view RecordTable::recordBytes() const {
    // Exactly the record area, which the encoder checksums and the caller writes after the head.
    return std::string_view(storage_).substr(base_, count_ * recordSize_);
}

bool RecordTable::recordsAreSound() const {
    // Texts are collected once, since integer slots have no invalid byte patterns to check.
    std::vector<const Field*> texts;
    for (const auto& f : fields_) {
        if (f.kind == FieldKind::text) texts.push_back(&f);
    }
    for (std::size_t r = 0; r < count_; ++r) {
        const char* rec = storage_.data() + base_ + r * recordSize_;
        if (static_cast<unsigned char>(rec[0]) > 1) return false;
        for (const Field* text : texts) {
            const Field& f = *text;
            const char* s = rec + f.offset;
            const std::size_t len = loadLittleEndian<std::uint16_t>(s);
            // Rejects a length beyond the width and non-zero padding, the two things storeGbkText
            // never writes.
            if (len > static_cast<std::size_t>(f.width)) return false;
            const char* pad = s + kTextLengthBytes + len;
            if (std::any_of(pad, s + f.size, [](char c) { return c != 0; })) return false;
            // A text never ends in half a double-byte character: that is how the cut leaves it.
            if (cutGbk(std::string_view(s + kTextLengthBytes, len), len).size() != len) return false;
        }
    }
    return true;
}

void RecordTable::appendBlank() {
    // Zero bytes make a live, sound record: mark 0, integers 0, empty texts. This relies on
    // storage_ ending right after the last record, which purgeDeleted's resize keeps true.
    storage_.append(recordSize_, '\0');
    ++count_;
}

bool RecordTable::isDeleted(std::size_t record) const {
    // Any non-zero mark counts as deleted; records read from a file are limited to 0 or 1 by
    // recordsAreSound.
    return storage_[base_ + record * recordSize_] != 0;
}

void RecordTable::setDeleted(std::size_t record, bool deleted) {
    storage_[base_ + record * recordSize_] = deleted ? 1 : 0;
}

std::size_t RecordTable::purgeDeleted(std::size_t position) {
    // Stable compaction: live records slide down and keep their order.
    std::size_t kept = 0;
    std::size_t removedBefore = 0;
    char* data = storage_.data() + base_;
    for (std::size_t r = 0; r < count_; ++r) {
        if (data[r * recordSize_] != 0) {
            // Example: marks 0, 1, 1, 0 with position 2. Record 1 counts toward removedBefore and
            // record 2 does not; kept ends at 2 and storage shrinks to two records.
            if (r < position) ++removedBefore;
            continue;
        }
        if (kept != r) std::memmove(data + kept * recordSize_, data + r * recordSize_, recordSize_);
        ++kept;
    }
    count_ = kept;
    storage_.resize(base_ + kept * recordSize_);
    return removedBefore;
}

char* RecordTable::slot(std::size_t record, std::size_t field) {
    // No bounds check: record below count() and field below the field count are the caller's duty.
    return storage_.data() + base_ + record * recordSize_ + fields_[field].offset;
}

const char* RecordTable::slot(std::size_t record, std::size_t field) const {
    return storage_.data() + base_ + record * recordSize_ + fields_[field].offset;
}

std::string_view RecordTable::storedText(std::size_t record, std::size_t field) const {
    const char* s = slot(record, field);
    // A view into storage_, invalidated by appendBlank or purgeDeleted, which may reallocate or
    // move the bytes.
    return std::string_view(s + kTextLengthBytes, loadLittleEndian<std::uint16_t>(s));
}

std::int64_t RecordTable::readInteger(std::size_t record, std::size_t field) const {
    const char* s = slot(record, field);
    switch (fields_[field].kind) {
        case FieldKind::int8: return loadLittleEndian<std::int8_t>(s);
        case FieldKind::int16: return loadLittleEndian<std::int16_t>(s);
        case FieldKind::int32: return loadLittleEndian<std::int32_t>(s);
        case FieldKind::int64: return loadLittleEndian<std::int64_t>(s);
        // A text field yields the leading integer of its UTF-8 form.
        case FieldKind::text: return vorsk::readInteger(fromGbk(storedText(record, field)));
    }
    // Reached only for a value outside the enum.
    return 0;
}

std::string RecordTable::readText(std::size_t record, std::size_t field) const {
    if (fields_[field].kind == FieldKind::text) return fromGbk(storedText(record, field));
    return std::to_string(readInteger(record, field));
}

void RecordTable::storeGbkText(std::size_t record, std::size_t field, std::string_view gbk) {
    const Field& f = fields_[field];
    // Widths are at most kMaxTextWidth, so the cut length fits the u16 length field.
    const std::string_view cut = cutGbk(gbk, static_cast<std::size_t>(f.width));
    char* s = slot(record, field);
    storeLittleEndian<std::uint16_t>(s, static_cast<std::uint16_t>(cut.size()));
    std::memcpy(s + kTextLengthBytes, cut.data(), cut.size());
    // Clearing the rest of the slot keeps an earlier, longer text from leaving bytes behind, which
    // recordsAreSound would reject.
    std::memset(s + kTextLengthBytes + cut.size(), 0, f.size - kTextLengthBytes - cut.size());
}

void RecordTable::writeInteger(std::size_t record, std::size_t field, std::int64_t value) {
    char* s = slot(record, field);
    switch (fields_[field].kind) {
        case FieldKind::int8: storeLittleEndian(s, saturate<std::int8_t>(value)); break;
        case FieldKind::int16: storeLittleEndian(s, saturate<std::int16_t>(value)); break;
        case FieldKind::int32: storeLittleEndian(s, saturate<std::int32_t>(value)); break;
        case FieldKind::int64: storeLittleEndian(s, value); break;
        case FieldKind::text: storeGbkText(record, field, std::to_string(value)); break;
    }
}

bool RecordTable::writeText(std::size_t record, std::size_t field, std::string_view utf8) {
    if (fields_[field].kind != FieldKind::text) {
        // Always succeeds for integer fields: the text's leading integer is written, saturated to
        // the field.
        writeInteger(record, field, vorsk::readInteger(utf8));
        return true;
    }
    const auto gbk = toGbk(utf8);
    // Conversion fails before any byte is written, so the slot keeps its old value.
    if (!gbk) return false;
    storeGbkText(record, field, *gbk);
    return true;
}

bool RecordTable::writeValue(std::size_t record, std::size_t field, const FieldValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        writeInteger(record, field, *i);
        return true;
    }
    return writeText(record, field, std::get<std::string>(value));
}

bool RecordTable::canWrite(std::size_t field, const FieldValue& value) const {
    const auto* text = std::get_if<std::string>(&value);
    // Mirrors writeValue without writing: only a string aimed at a text field can fail, and only
    // in the GBK conversion.
    return text == nullptr || fields_[field].kind != FieldKind::text || toGbk(*text).has_value();
}

}  // namespace vorsk
