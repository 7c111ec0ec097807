// The callers' patterns over RecordDatabase for recording databases and the recording index.
#include "recordings/recording_files.h"

#include <optional>
#include <string>

#include "common/ascii_case.h"
#include "storage/record_database.h"

namespace vorsk {

bool saveRecording(std::string_view path, std::span<const RecordedEvent> events) {
    if (!RecordDatabase::create(path, kRecordingSchema)) return false;
    RecordDatabase db;
    if (!db.open(path)) return false;
    std::int64_t id = 0;
    bool written = true;
    for (const RecordedEvent& e : events) {
        ++id;
        // An event whose record cannot be added is skipped; one that is added must be written whole.
        if (!db.addBlankRecord()) continue;
        written = db.writeInteger(field::id, id) && db.writeInteger(field::source, e.source) &&
                  db.writeInteger(field::eventType, e.eventType) && db.writeInteger(field::x, e.x) &&
                  db.writeInteger(field::y, e.y) && db.writeInteger(field::scrollDistance, e.scrollDistance) &&
                  db.writeInteger(field::keyCode, e.keyCode) && db.writeInteger(field::waitMs, e.waitMs) &&
                  db.writeInteger(field::mouseData, e.mouseData) && written;
    }
    return db.close() && written;
}

EventList loadRecording(std::string_view path, MouseDataField mouseData) {
    // A database that cannot be opened reads as one without records.
    return tryLoadRecording(path, mouseData).value_or(EventList{});
}

namespace {

// Every record of an open recording database, in stored order.
EventList readEvents(RecordDatabase& db, MouseDataField mouseData) {
    EventList events;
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
        if (mouseData == MouseDataField::read) e.mouseData = static_cast<std::int32_t>(db.readInteger(field::mouseData));
        events.push_back(e);
        db.skip();
    }
    return events;
}

bool hasRecordingFields(const RecordDatabase& db) {
    const auto& fields = db.fields();
    if (fields.size() != kRecordingSchema.size()) return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!equalIgnoringAsciiCase(fields[i].name, kRecordingSchema[i].name)) return false;
    return true;
}

}  // namespace

std::optional<EventList> tryLoadRecording(std::string_view path, MouseDataField mouseData) {
    RecordDatabase db;
    if (!db.open(path)) return std::nullopt;
    EventList events = readEvents(db, mouseData);
    (void)db.close();  // read only: nothing to write
    return events;
}

CheckedRecording loadCheckedRecording(std::string_view path, MouseDataField mouseData) {
    CheckedRecording result;
    RecordDatabase db;
    if (!db.open(path)) {
        result.openError = db.openError();
        return result;
    }
    if (!hasRecordingFields(db)) {
        result.foreignFields = true;
        return result;
    }
    result.events = readEvents(db, mouseData);
    (void)db.close();
    return result;
}

bool createEmptyIndex(std::string_view path) { return RecordDatabase::create(path, kIndexSchema); }

bool addIndexRow(std::string_view path, const IndexRow& row) {
    RecordDatabase db;
    if (!db.open(path)) return false;
    const bool written = db.addBlankRecord() && db.writeInteger(field::id, row.id) &&
                         db.writeText(field::fileName, row.fileName) && db.writeText(field::duration, row.duration) &&
                         db.writeText(field::createdAt, row.createdAt);
    return db.close() && written;
}

std::vector<IndexRow> readIndexRows(std::string_view path) {
    std::vector<IndexRow> rows;
    RecordDatabase db;
    (void)db.open(path);  // an index that cannot be opened reads as one without rows
    while (!db.isAfterLast()) {
        rows.push_back({db.readInteger(field::id), db.readText(field::fileName), db.readText(field::duration),
                        db.readText(field::createdAt)});
        db.skip();
    }
    (void)db.close();  // read only: nothing to write
    return rows;
}

RecordRemoval removeRecordWithId(std::string_view path, std::string_view idText) {
    RecordDatabase db;
    if (!db.open(path))
        return db.openError() == OpenError::notFound ? RecordRemoval::noMatch : RecordRemoval::failed;
    bool matched = false;
    bool changed = false;
    while (!db.isAfterLast()) {
        if (std::to_string(db.readInteger(field::id)) == idText) {
            matched = true;
            changed = db.deleteRecord() && db.purgeDeleted();
            break;
        }
        db.skip();
    }
    const bool saved = db.close();
    if (!matched) return RecordRemoval::noMatch;
    return changed && saved ? RecordRemoval::removed : RecordRemoval::failed;
}

}  // namespace vorsk
