// The two files recordings live in: a recording database per recording (config\<name>.EDB) and
// the recording index (luzhi.edb); their fields, and reading and writing them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recordings/recorded_event.h"
#include "storage/record_database.h"
#include "storage/record_table.h"
#include "storage/status.h"

namespace vorsk {

// Field names, as stored.
namespace field {
inline constexpr std::string_view id = "id";
inline constexpr std::string_view source = "来源";
inline constexpr std::string_view eventType = "事件类型";
inline constexpr std::string_view x = "横坐标";
inline constexpr std::string_view y = "纵坐标";
inline constexpr std::string_view scrollDistance = "滚动距离";
inline constexpr std::string_view keyCode = "键代码";
inline constexpr std::string_view waitMs = "等待时间";
inline constexpr std::string_view mouseData = "mouseData";
inline constexpr std::string_view fileName = "文件名";
inline constexpr std::string_view duration = "时长";
inline constexpr std::string_view createdAt = "创建时间";
}  // namespace field

// Recording database: nine fields in RecordedEvent order, every width 20.
inline constexpr std::array<FieldDef, 9> kRecordingSchema{{
    {field::id, 4, 20},
    {field::source, 3, 20},
    {field::eventType, 3, 20},
    {field::x, 3, 20},
    {field::y, 3, 20},
    {field::scrollDistance, 3, 20},
    {field::keyCode, 3, 20},
    {field::waitMs, 3, 20},
    {field::mouseData, 3, 20},
}};

// The most events a recording database holds within the size a database reads.
inline constexpr std::size_t kMaxRecordingEvents = maxRecordsInFile(kRecordingSchema);

// Recording index: one row per saved recording.
inline constexpr std::array<FieldDef, 4> kIndexSchema{{
    {field::id, 4, 0},
    {field::fileName, 10, 50},
    {field::duration, 10, 20},
    {field::createdAt, 10, 30},
}};

// Whether an open record file has exactly these fields: the names, the types, and for text
// fields the widths.
bool hasFields(const RecordDatabase& db, std::span<const FieldDef> schema);

// Creates the recording database at `path` and writes `events` to it, numbered 1, 2, 3 ...
// (each as add blank record followed by nine writes; an event whose record cannot be added is
// skipped). Fails when the file cannot be created, a write fails, or the new contents cannot be
// put in place.
Status saveRecording(std::string_view path, std::span<const RecordedEvent> events);

// Every record of a recording database in stored order, all nine fields; the one way a recording
// is read, by the player, the editor, export and import. Fails with why the file cannot be opened
// (RecordDatabase::open), or foreignFields for a record file with other fields than a recording's
// (the index, for one); `events` is then empty.
Status loadRecording(std::string_view path, EventList& events);

// One row of the recording index.
struct IndexRow {
    std::int64_t id = 0;    // saving moment, whole seconds since 1970 UTC
    std::string fileName;   // the recording's name
    std::string duration;   // e.g. "12秒"
    std::string createdAt;  // e.g. "2024-03-05 09:07:03"

    friend bool operator==(const IndexRow&, const IndexRow&) = default;
};

// Writes an index with the index schema and no rows, replacing any file at `path`.
Status createEmptyIndex(std::string_view path);
// Appends a row: add blank record and the four writes. Fails when the index cannot be opened, the
// row could not be added or written (invalid), or the index could not be saved.
Status addIndexRow(std::string_view path, const IndexRow& row);
// Every row in stored order (oldest first). Fails with why the index cannot be opened; `rows` is
// then empty.
Status readIndexRows(std::string_view path, std::vector<IndexRow>& rows);

// Deletes and purges the first record of a recording database or of the index whose "id",
// written in decimal, equals `idText`. notFound when no record carries that id or there is no such
// file (nothing changed); another failure when the file could not be opened (locked, damaged,
// unreadable) or the change could not be saved (unchanged).
Status removeRecordWithId(std::string_view path, std::string_view idText);

}  // namespace vorsk
