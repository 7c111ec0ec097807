/*
 * Carries out the editor's three changes to a recording database, each on its own RecordDatabase
 * that is opened, changed and closed within the one call. Appending reads the last record's id and
 * writes nine values: the new id, then the eight event fields from valuesAfterId. Modifying steps
 * through the records until isAfterLast, compares each id's decimal text, merges the form with the
 * stored event and writes back the eight fields after id. Deleting is left to removeRecordWithId.
 */
#include "editor/editor_store.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "recordings/recording_files.h"
#include "storage/record_database.h"

namespace vorsk {

namespace {

// Reads the record the database is positioned on: the id keeps all 64 bits, every other field is
// narrowed to 32.
RecordedEvent readCurrent(const RecordDatabase& db) {
    const auto i32 = [&db](std::string_view f) { return static_cast<std::int32_t>(db.readInteger(f)); };
    RecordedEvent e;
    e.id = db.readInteger(field::id);
    e.source = i32(field::source);
    e.eventType = i32(field::eventType);
    e.x = i32(field::x);
    e.y = i32(field::y);
    e.scrollDistance = i32(field::scrollDistance);
    e.keyCode = i32(field::keyCode);
    e.waitMs = i32(field::waitMs);
    e.mouseData = i32(field::mouseData);
    return e;
}

// The eight fields after id, in field order.
std::array<FieldValue, 8> valuesAfterId(const RecordedEvent& e) {
    return {std::int64_t{e.source}, std::int64_t{e.eventType}, std::int64_t{e.x},      std::int64_t{e.y},
            std::int64_t{e.scrollDistance}, std::int64_t{e.keyCode}, std::int64_t{e.waitMs}, std::int64_t{e.mouseData}};
}

}  // namespace

Status appendEditedEvent(std::string_view path, const EditorForm& form) {
    RecordDatabase db;
    if (Status opened = db.open(path); !opened.ok()) return opened;
    // With no records goToLast fails, lastId is 0 and the appended id is 1.
    const std::int64_t lastId = db.goToLast() ? db.readInteger(field::id) : 0;
    // Checked before the increment below, which would overflow a signed 64-bit value.
    if (lastId == std::numeric_limits<std::int64_t>::max()) return Status(StatusCode::invalid, path);  // the close writes nothing
    RecordedEvent e = eventFromForm(form);
    e.id = lastId + 1;
    const auto rest = valuesAfterId(e);
    std::array<FieldValue, 9> values;
    values[0] = e.id;
    std::copy(rest.begin(), rest.end(), values.begin() + 1);
    const bool added = db.addRecord(values);
    Status closed = db.close();
    // A failed close is returned as it is; only after a good close does a refused add become
    // invalid.
    if (closed.ok() && !added) return Status(StatusCode::invalid, path);
    return closed;
}

Status modifyEventWithId(std::string_view path, std::string_view idText, const EditorForm& form) {
    RecordDatabase db;
    (void)db.open(path);  // a database that cannot be opened has no record to match
    for (; !db.isAfterLast(); db.skip()) {
        // Ids are compared as text: a stored id 42 matches "42" but not "042".
        if (std::to_string(db.readInteger(field::id)) != idText) continue;
        // Only the eight fields after id are written, so the record keeps its id.
        const bool changed = db.modify(valuesAfterId(modifiedEvent(form, readCurrent(db))));
        Status closed = db.close();
        if (closed.ok() && !changed) return Status(StatusCode::invalid, path);
        return closed;
    }
    return Status(StatusCode::notFound, idText);  // nothing was changed: the close writes nothing
}

Status deleteEventWithId(std::string_view path, std::string_view idText) { return removeRecordWithId(path, idText); }

}  // namespace vorsk
