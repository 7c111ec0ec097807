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

bool hasIntentFields(const RecordDatabase& db) {
    const auto& fields = db.fields();
    if (fields.size() != kIntentSchema.size()) return false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& want = kIntentSchema[i];
        if (fields[i].name != want.name || fields[i].type != want.type) return false;
        if (fields[i].kind == FieldKind::text && fields[i].width != want.width) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> encodeSaveIntent(const SaveIntent& intent) {
    std::optional<RecordTable> table = RecordTable::fromDefs(kIntentSchema);
    if (!table) return std::nullopt;
    table->appendBlank();
    table->writeInteger(0, 0, intent.row.id);
    if (!table->writeText(0, 1, intent.row.fileName) || !table->writeText(0, 2, intent.row.duration) ||
        !table->writeText(0, 3, intent.row.createdAt))
        return std::nullopt;
    table->writeInteger(0, 4, intent.replacing ? 1 : 0);
    std::string bytes = encodeRecordFileHead(*table);
    bytes += table->recordBytes();
    return bytes;
}

bool writeSaveIntent(const std::string& path, const std::string& bytes) {
    FileLock none;
    const std::array<std::string_view, 1> parts{bytes};
    return replaceFile(path, parts, none);
}

ReadIntent readSaveIntent(const std::string& path) {
    RecordDatabase db;
    if (!db.open(path)) {
        switch (db.openError()) {
            case OpenError::notFound: return {IntentRead::missing, {}};
            case OpenError::damaged:
            case OpenError::tooLarge:  // no intent is that large
                return {IntentRead::damaged, {}};
            default: return {IntentRead::unreadable, {}};
        }
    }
    ReadIntent result{IntentRead::damaged, {}};
    if (hasIntentFields(db) && db.recordCount() == 1 && !db.isDeleted()) {
        const std::int64_t replacing = db.readInteger(kReplacingField);
        if (replacing == 0 || replacing == 1) {
            result.status = IntentRead::read;
            result.intent.row = {db.readInteger(field::id), db.readText(field::fileName), db.readText(field::duration),
                                 db.readText(field::createdAt)};
            result.intent.replacing = replacing == 1;
        }
    }
    db.abandon();  // read only
    return result;
}

}  // namespace vorsk
