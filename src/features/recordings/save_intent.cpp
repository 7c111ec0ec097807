/*
 * Turns a save intent into the bytes of a one-record file holding the index's four fields plus a
 * flag field, and writes them through an atomic replace. It reads them back with checks strict
 * enough that anything not written whole counts as damaged.
 */
#include "recordings/save_intent.h"

#include <array>

#include "storage/file_store.h"
#include "storage/record_database.h"
#include "storage/record_file.h"
#include "storage/record_table.h"

namespace vorsk {

namespace {

constexpr std::string_view kReplacingField = "替换";

// The index fields in their index widths, then the flag.
constexpr std::array<FieldDef, 5> kIntentSchema{{
    kIndexSchema[0],
    kIndexSchema[1],
    kIndexSchema[2],
    kIndexSchema[3],
    {kReplacingField, 3, 20},
}};

}  // namespace

Status encodeSaveIntent(const SaveIntent& intent, std::string& bytes) {
    bytes.clear();
    std::optional<RecordTable> table = RecordTable::fromDefs(kIntentSchema);
    if (!table) return Status(StatusCode::invalid);
    table->appendBlank();
    table->writeInteger(0, 0, intent.row.id);
    // Any text that fails to encode makes the intent invalid, and bytes, cleared above, stays
    // empty.
    if (!table->writeText(0, 1, intent.row.fileName) || !table->writeText(0, 2, intent.row.duration) ||
        !table->writeText(0, 3, intent.row.createdAt))
        return Status(StatusCode::invalid, intent.row.fileName);
    table->writeInteger(0, 4, intent.replacing ? 1 : 0);
    bytes = encodeRecordFileHead(*table);
    bytes += table->recordBytes();
    return {};
}

Status writeSaveIntent(const std::string& path, const std::string& bytes) {
    // A default FileLock is handed to replaceFile, which puts the single part in place as path.
    FileLock none;
    const std::array<std::string_view, 1> parts{bytes};
    return replaceFile(path, parts, none);
}

Status readSaveIntent(const std::string& path, SaveIntent& intent) {
    intent = {};
    RecordDatabase db;
    if (Status opened = db.open(path); !opened.ok()) {
        // No intent is that large.
        return opened.code() == StatusCode::tooLarge ? Status(StatusCode::damaged, path) : opened;
    }
    // Exactly one live record with the intent's fields is required; a deleted record or any other
    // count means this code did not write the file whole.
    if (!hasFields(db, kIntentSchema) || db.recordCount() != 1 || db.isDeleted()) return Status(StatusCode::damaged, path);
    const std::int64_t replacing = db.readInteger(kReplacingField);
    if (replacing != 0 && replacing != 1) return Status(StatusCode::damaged, path);
    intent.row = {db.readInteger(field::id), db.readText(field::fileName), db.readText(field::duration),
                  db.readText(field::createdAt)};
    intent.replacing = replacing == 1;
    db.abandon();  // read only
    return {};
}

}  // namespace vorsk
