// The callers' patterns over RecordDatabase for recording databases and the recording index.
#include <string>

#include "recordings/record_database.h"
#include "recordings/recorded_event.h"

namespace vorsk {

bool saveRecording(std::string_view path, std::span<const RecordedEvent> events) {
    if (!RecordDatabase::create(path, kRecordingSchema)) return false;
    RecordDatabase db;
    if (!db.open(path)) return false;
    std::int64_t id = 0;
    for (const RecordedEvent& e : events) {
        ++id;
        if (!db.addBlankRecord()) continue;
        db.writeInteger(field::id, id);
        db.writeInteger(field::source, e.source);
        db.writeInteger(field::eventType, e.eventType);
        db.writeInteger(field::x, e.x);
        db.writeInteger(field::y, e.y);
        db.writeInteger(field::scrollDistance, e.scrollDistance);
        db.writeInteger(field::keyCode, e.keyCode);
        db.writeInteger(field::waitMs, e.waitMs);
        db.writeInteger(field::mouseData, e.mouseData);
    }
    return db.close();
}

EventList loadRecording(std::string_view path, MouseDataField mouseData) {
    EventList events;
    RecordDatabase db;
    db.open(path);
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
    db.close();
    return events;
}

bool createEmptyIndex(std::string_view path) { return RecordDatabase::create(path, kIndexSchema); }

bool addIndexRow(std::string_view path, const IndexRow& row) {
    RecordDatabase db;
    if (!db.open(path)) return false;
    if (db.addBlankRecord()) {
        db.writeInteger(field::id, row.id);
        db.writeText(field::fileName, row.fileName);
        db.writeText(field::duration, row.duration);
        db.writeText(field::createdAt, row.createdAt);
    }
    return db.close();
}

std::vector<IndexRow> readIndexRows(std::string_view path) {
    std::vector<IndexRow> rows;
    RecordDatabase db;
    db.open(path);
    while (!db.isAfterLast()) {
        rows.push_back({db.readInteger(field::id), db.readText(field::fileName), db.readText(field::duration),
                        db.readText(field::createdAt)});
        db.skip();
    }
    db.close();
    return rows;
}

bool deleteRecordWithId(std::string_view path, std::string_view idText) {
    RecordDatabase db;
    if (!db.open(path)) return false;
    bool found = false;
    while (!db.isAfterLast()) {
        if (std::to_string(db.readInteger(field::id)) == idText) {
            found = db.deleteRecord() && db.purgeDeleted();
            break;
        }
        db.skip();
    }
    return db.close() && found;
}

}  // namespace vorsk
