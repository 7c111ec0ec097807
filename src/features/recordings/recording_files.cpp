// The callers' patterns over RecordDatabase for recording databases and the recording index.
#include "recordings/recording_files.h"

#include <string>

#include "common/ascii_case.h"
#include "storage/record_database.h"

namespace vorsk {

namespace {

// A write that fails after its record was added.
Status unwritten(std::string_view path) { return Status(StatusCode::invalid, path); }

// Every record of an open recording database, in stored order.
EventList readEvents(RecordDatabase& db) {
    EventList events;
    // Starts from the record the cursor stands on after open and moves forward with skip until
    // isAfterLast; every field is read, and each one except the id is narrowed to 32 bits.
    events.reserve(db.recordCount());
    while (!db.isAfterLast()) {
        RecordedEvent e;
        e.id = db.readInteger(field::id);
        e.source = static_cast<std::int32_t>(db.readInteger(field::source));
        e.eventType = static_cast<std::int32_t>(db.readInteger(field::eventType));
        e.x = static_cast<std::int32_t>(db.readInteger(field::x));
        e.y = static_cast<std::int32_t>(db.readInteger(field::y));
        e.scrollDistance = static_cast<std::int32_t>(db.readInteger(field::scrollDistance));
        e.keyCode = static_cast<std::int32_t>(db.readInteger(field::keyCode));
        e.waitMs = static_cast<std::int32_t>(db.readInteger(field::waitMs));
        e.mouseData = static_cast<std::int32_t>(db.readInteger(field::mouseData));
        events.push_back(e);
        db.skip();
    }
    return events;
}

bool hasRecordingFields(const RecordDatabase& db) {
    const auto& fields = db.fields();
    // Only the names are compared, ignoring ASCII case; types and widths are not checked, so this
    // is looser than hasFields, which the index check uses.
    if (fields.size() != kRecordingSchema.size()) return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!equalIgnoringAsciiCase(fields[i].name, kRecordingSchema[i].name)) return false;
    return true;
}

}  // namespace

bool hasFields(const RecordDatabase& db, std::span<const FieldDef> schema) {
    const auto& fields = db.fields();
    if (fields.size() != schema.size()) return false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& want = schema[i];
        // Names must match byte for byte and types must match exactly; a width mismatch counts
        // only for text fields, so a numeric field's width is ignored.
        if (fields[i].name != want.name || fields[i].type != want.type) return false;
        if (fields[i].kind == FieldKind::text && fields[i].width != want.width) return false;
    }
    return true;
}

Status saveRecording(std::string_view path, std::span<const RecordedEvent> events) {
    if (Status created = RecordDatabase::create(path, kRecordingSchema); !created.ok()) return created;
    RecordDatabase db;
    if (Status opened = db.open(path); !opened.ok()) return opened;
    // The id advances before the record is added, so a skipped event still uses up its number: if
    // the second event's record cannot be added, the saved ids are 1 and 3.
    std::int64_t id = 0;
    bool written = true;
    for (const RecordedEvent& e : events) {
        ++id;
        // An event whose record cannot be added is skipped; one that is added must be written whole.
        if (!db.addBlankRecord()) continue;
        // The writes short-circuit, so the first failing write leaves the rest of that record
        // blank; putting the old flag last keeps a failure latched while later events are still
        // written.
        written = db.writeInteger(field::id, id) && db.writeInteger(field::source, e.source) &&
                  db.writeInteger(field::eventType, e.eventType) && db.writeInteger(field::x, e.x) &&
                  db.writeInteger(field::y, e.y) && db.writeInteger(field::scrollDistance, e.scrollDistance) &&
                  db.writeInteger(field::keyCode, e.keyCode) && db.writeInteger(field::waitMs, e.waitMs) &&
                  db.writeInteger(field::mouseData, e.mouseData) && written;
    }
    // The database is closed even after a failed write; a close failure is reported first, and
    // only a good close with a failed write becomes invalid.
    Status closed = db.close();
    if (closed.ok() && !written) return unwritten(path);
    return closed;
}

Status loadRecording(std::string_view path, EventList& events) {
    // Cleared first, so on any failure the caller gets an empty list rather than stale events.
    events.clear();
    RecordDatabase db;
    if (Status opened = db.open(path); !opened.ok()) return opened;
    if (!hasRecordingFields(db)) return Status(StatusCode::foreignFields, path);
    events = readEvents(db);
    db.abandon();  // read only: nothing to write
    return {};
}

Status createEmptyIndex(std::string_view path) { return RecordDatabase::create(path, kIndexSchema); }

Status addIndexRow(std::string_view path, const IndexRow& row) {
    RecordDatabase db;
    if (Status opened = db.open(path); !opened.ok()) return opened;
    // Same short-circuit as above: a failed add writes nothing, and the first failed write stops
    // the rest.
    const bool written = db.addBlankRecord() && db.writeInteger(field::id, row.id) &&
                         db.writeText(field::fileName, row.fileName) && db.writeText(field::duration, row.duration) &&
                         db.writeText(field::createdAt, row.createdAt);
    Status closed = db.close();
    if (closed.ok() && !written) return unwritten(path);
    return closed;
}

Status readIndexRows(std::string_view path, std::vector<IndexRow>& rows) {
    rows.clear();
    RecordDatabase db;
    if (Status opened = db.open(path); !opened.ok()) return opened;
    rows.reserve(db.recordCount());
    for (; !db.isAfterLast(); db.skip()) {
        rows.push_back({db.readInteger(field::id), db.readText(field::fileName), db.readText(field::duration),
                        db.readText(field::createdAt)});
    }
    db.abandon();  // read only: nothing to write
    return {};
}

Status removeRecordWithId(std::string_view path, std::string_view idText) {
    RecordDatabase db;
    if (Status opened = db.open(path); !opened.ok()) return opened;
    for (; !db.isAfterLast(); db.skip()) {
        // The id is compared as its decimal text, so idText must be the plain form: "7" matches,
        // while "07" or "+7" do not. Only the first match is removed, and then the function
        // returns.
        if (std::to_string(db.readInteger(field::id)) != idText) continue;
        // The purge runs only when the delete succeeded; if either fails the file is still closed,
        // and a good close then yields invalid.
        const bool changed = db.deleteRecord() && db.purgeDeleted();
        Status closed = db.close();
        if (closed.ok() && !changed) return unwritten(path);
        return closed;
    }
    return Status(StatusCode::notFound, idText);  // nothing changed: the close writes nothing
}

}  // namespace vorsk
