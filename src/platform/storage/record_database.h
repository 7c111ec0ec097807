// RecordDatabase: a file holding one table of named, typed fields, with a current record.
//
// open reads and checks the whole file into memory and holds the file locked until close; the
// operations work in memory; close writes a complete new file and replaces the old one atomically,
// and only when something changed. A crash therefore leaves each file as it was before the open or
// as the close left it, never a mix.
//
// Texts are UTF-8 in this interface and GBK in the file; widths count GBK bytes. Fields are named;
// names match ignoring ASCII letter case. After a failed open, or when nothing is open, the object
// acts as an empty, read-only database: isAfterLast is true, reads give 0 or "", every change fails,
// and close writes nothing. Each object holds at most one database; several objects may hold
// different files at once, but never the same file twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "storage/file_store.h"
#include "storage/record_table.h"
#include "storage/status.h"

namespace vorsk {

// The path rule of create and open: the last component (after the last '\' or '/') gets ".EDB"
// when it has no dot and "EDB" when it ends in a dot; otherwise the path is used as it is.
std::string withDatabaseExtension(std::string_view path);

class RecordDatabase {
public:
    RecordDatabase() = default;
    ~RecordDatabase() { (void)close(); }
    RecordDatabase(const RecordDatabase&) = delete;
    RecordDatabase& operator=(const RecordDatabase&) = delete;

    // Writes a new, empty database with these fields, replacing an existing file (unless that file
    // is open: locked). Fails with invalid for an empty list, a name empty or over 16 GBK bytes (or
    // not expressible in GBK), a type outside 1..12, a text width outside 1..1024, two names equal
    // ignoring ASCII case; with writeFailed for a file that cannot be written. Does not open the
    // database.
    static Status create(std::string_view path, std::span<const FieldDef> fields);

    // Opens a database; the current record is the first (after the last for an empty one). An open
    // database held by this object is closed first. Fails, the file's path as the subject, with
    // notFound, locked (already open, here or in another process), unreadable (access denied, a
    // directory, an I/O error), tooLarge (beyond record_format::kMaxFileBytes), damaged (not a
    // record file, truncated, a checksum or a size that does not hold) or newerVersion.
    Status open(std::string_view path);
    // Writes the changes, if any, and releases the file. Fails with notOpen when nothing was open,
    // or writeFailed when the new file could not be put in place (the old one then stays as it was).
    Status close();
    // Releases the file without writing the changes made since open; the file stays as it was.
    void abandon() { reset(); }

    bool isOpen() const { return open_; }
    std::size_t recordCount() const { return table_.count(); }
    const std::vector<Field>& fields() const { return table_.fields(); }  // empty when not open

    bool isAfterLast() const { return position_ >= table_.count(); }
    bool skip();       // to the next record; fails after the last
    bool goToLast();   // fails (and stays after the last) on an empty database

    bool addBlankRecord();                             // zeros and empty texts; becomes current
    bool addRecord(std::span<const FieldValue> values);  // one value per field; becomes current
    bool modify(std::span<const FieldValue> values);     // one per field after the first

    // Integer values saturate at the field's width; texts are cut to the width at a GBK character
    // boundary. An integer into a text field is its decimal text; a text into an integer field is
    // its leading integer. A text GBK cannot hold fails and changes nothing.
    bool writeInteger(std::string_view field, std::int64_t value);
    bool writeText(std::string_view field, std::string_view utf8);

    // 0 or "" after the last record and for an unknown field.
    std::int64_t readInteger(std::string_view field) const;
    std::string readText(std::string_view field) const;

    bool deleteRecord();  // marks the current record; it stays visible until purgeDeleted
    bool isDeleted() const;
    // Removes every marked record. The current record stays current when it survives; otherwise
    // the next surviving one becomes current.
    bool purgeDeleted();

private:
    bool canChange() const { return open_ && !isAfterLast(); }
    int currentField(std::string_view field) const;
    void reset();

    RecordTable table_;
    std::size_t position_ = 0;
    bool open_ = false;
    bool dirty_ = false;
    std::string path_;
    FileLock lock_;
};

}  // namespace vorsk
