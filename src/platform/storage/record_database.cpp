/*
 * Builds RecordDatabase on the file store and the record table. open locks the file, reads it
 * whole under that lock and decodes it into table_, keeping lock_ until close or abandon. Every
 * change works on table_ in memory and sets dirty_. close encodes the head and the record bytes
 * and hands them, with lock_, to replaceFile. reset returns the object to the empty, read-only
 * state; it runs after every close and every failed open.
 */
#include "storage/record_database.h"

#include <array>
#include <new>

#include "storage/record_file.h"
#include "storage/record_format.h"

namespace vorsk {

// Only the part after the last separator is checked: "data/log" and "data/log." both become
// "data/log.EDB", "a.b/log" becomes "a.b/log.EDB", and "log.dbf" stays as it is.
std::string withDatabaseExtension(std::string_view path) {
    const auto sep = path.find_last_of("\\/");
    const std::string_view last = sep == std::string_view::npos ? path : path.substr(sep + 1);
    std::string out(path);
    if (last.find('.') == std::string_view::npos) out += ".EDB";
    else if (last.back() == '.') out += "EDB";
    return out;
}

Status RecordDatabase::create(std::string_view path, std::span<const FieldDef> fields) {
    const std::string file = withDatabaseExtension(path);
    const auto table = RecordTable::fromDefs(fields);
    if (!table) return Status(StatusCode::invalid, file);
    // An open database keeps its file; replacing it underneath would be undone by its close.
    FileLock lock;
    // Only locked stops the create; notFound or any other failure goes on to write. A lock taken
    // here ends by the time create returns, through replaceFile or when `lock` goes out of scope.
    if (Status held = lockFile(file, lock); held.code() == StatusCode::locked) return held;
    const std::string head = encodeRecordFileHead(*table);
    const std::array<std::string_view, 1> parts{head};
    return replaceFile(file, parts, lock);
}

void RecordDatabase::reset() {
    table_ = RecordTable();
    position_ = 0;
    open_ = false;
    dirty_ = false;
    path_.clear();
    lock_.release();
}

Status RecordDatabase::open(std::string_view path) {
    if (open_) (void)close();
    reset();
    std::string file = withDatabaseExtension(path);
    std::string bytes;
    Status status = lockFile(file, lock_);
    try {
        if (status.ok()) status = readLockedFile(lock_, record_format::kMaxFileBytes, bytes);
    } catch (const std::bad_alloc&) {
        status = Status(StatusCode::tooLarge);  // a 32-bit process may find no room for a large file
    }
    if (status.ok()) status = decodeRecordFile(std::move(bytes), table_);
    // On any failure the lock is dropped and the object is empty again. The code is kept but the
    // file's path becomes the subject, also for readLockedFile's failures that carry none.
    if (!status.ok()) {
        reset();
        return Status(status.code(), file);
    }
    open_ = true;
    path_ = std::move(file);
    return {};
}

Status RecordDatabase::close() {
    if (!open_) return Status(StatusCode::notOpen);
    Status written;
    if (dirty_) {
        const std::string head = encodeRecordFileHead(table_);
        const std::array<std::string_view, 2> parts{head, table_.recordBytes()};
        // When the write fails, the old file stays as it was; reset below releases lock_ either
        // way, and the write's status is returned after it.
        written = replaceFile(path_, parts, lock_);
    }
    reset();
    return written;
}

// From the last record this moves to position_ == count, after the last; only from there does skip
// fail.
bool RecordDatabase::skip() {
    if (isAfterLast()) return false;
    ++position_;
    return true;
}

bool RecordDatabase::goToLast() {
    if (table_.count() == 0) return false;
    position_ = table_.count() - 1;
    return true;
}

bool RecordDatabase::addBlankRecord() {
    if (!open_) return false;
    try {
        table_.appendBlank();
    } catch (const std::bad_alloc&) {
        return false;
    }
    position_ = table_.count() - 1;
    dirty_ = true;
    return true;
}

bool RecordDatabase::addRecord(std::span<const FieldValue> values) {
    if (!open_ || values.size() != table_.fields().size()) return false;
    for (std::size_t f = 0; f < values.size(); ++f) {
        if (!table_.canWrite(f, values[f])) return false;
    }
    try {
        table_.appendBlank();
    } catch (const std::bad_alloc&) {
        return false;
    }
    position_ = table_.count() - 1;
    for (std::size_t f = 0; f < values.size(); ++f) table_.writeValue(position_, f, values[f]);
    dirty_ = true;
    return true;
}

bool RecordDatabase::modify(std::span<const FieldValue> values) {
    // The first field is never written by modify: value i goes to field i + 1, so three fields
    // take exactly two values.
    if (!canChange() || values.size() + 1 != table_.fields().size()) return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!table_.canWrite(i + 1, values[i])) return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) table_.writeValue(position_, i + 1, values[i]);
    dirty_ = true;
    return true;
}

int RecordDatabase::currentField(std::string_view field) const {
    // With no current record every lookup gives -1, which makes reads return 0 or "" and writes
    // fail.
    if (isAfterLast()) return -1;
    return table_.findField(field);
}

bool RecordDatabase::writeInteger(std::string_view field, std::int64_t value) {
    if (!canChange()) return false;
    const int f = currentField(field);
    if (f < 0) return false;
    table_.writeInteger(position_, static_cast<std::size_t>(f), value);
    dirty_ = true;
    return true;
}

bool RecordDatabase::writeText(std::string_view field, std::string_view utf8) {
    if (!canChange()) return false;
    const int f = currentField(field);
    if (f < 0 || !table_.writeText(position_, static_cast<std::size_t>(f), utf8)) return false;
    dirty_ = true;
    return true;
}

std::int64_t RecordDatabase::readInteger(std::string_view field) const {
    const int f = currentField(field);
    return f < 0 ? 0 : table_.readInteger(position_, static_cast<std::size_t>(f));
}

std::string RecordDatabase::readText(std::string_view field) const {
    const int f = currentField(field);
    return f < 0 ? std::string() : table_.readText(position_, static_cast<std::size_t>(f));
}

bool RecordDatabase::deleteRecord() {
    if (!canChange()) return false;
    table_.setDeleted(position_, true);
    dirty_ = true;
    return true;
}

bool RecordDatabase::isDeleted() const {
    return !isAfterLast() && table_.isDeleted(position_);
}

bool RecordDatabase::purgeDeleted() {
    if (!open_) return false;
    const std::size_t before = table_.count();
    position_ -= table_.purgeDeleted(position_);
    // dirty_ is set only when records were actually removed, so a purge with nothing marked leaves
    // close with nothing to write.
    if (table_.count() != before) dirty_ = true;
    return true;
}

}  // namespace vorsk
