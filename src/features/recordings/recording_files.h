// The two files recordings live in: a recording database per recording (config\<name>.EDB) and
// the recording index (luzhi.edb); their fields, and reading and writing them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recordings/recorded_event.h"
#include "storage/record_database.h"
#include "storage/record_table.h"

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

// Creates the recording database at `path` and writes `events` to it, numbered 1, 2, 3 ...
// (each as add blank record followed by nine writes; an event whose record cannot be added is
// skipped). False when the file cannot be created, a write fails, or the new contents cannot be
// put in place.
bool saveRecording(std::string_view path, std::span<const RecordedEvent> events);

// Which fields a loader reads: the player leaves "mouseData" out (it stays 0), the editor reads it.
enum class MouseDataField { skip, read };

// Every record of a recording database in stored order; empty when it cannot be opened.
EventList loadRecording(std::string_view path, MouseDataField mouseData);
// The same, read once; none when the database cannot be opened (told apart from an empty one).
std::optional<EventList> tryLoadRecording(std::string_view path, MouseDataField mouseData);

// The same reading for a file from elsewhere: why it cannot be read (the open error), or that it is
// a record file with other fields than a recording's (the index, for one).
struct CheckedRecording {
    std::optional<EventList> events;  // set when read
    OpenError openError = OpenError::none;
    bool foreignFields = false;
};
CheckedRecording loadCheckedRecording(std::string_view path, MouseDataField mouseData);

// One row of the recording index.
struct IndexRow {
    std::int64_t id = 0;    // saving moment, whole seconds since 1970 UTC
    std::string fileName;   // the recording's name
    std::string duration;   // e.g. "12秒"
    std::string createdAt;  // e.g. "2024-03-05 09:07:03"

    friend bool operator==(const IndexRow&, const IndexRow&) = default;
};

// Writes an index with the index schema and no rows, replacing any file at `path`.
bool createEmptyIndex(std::string_view path);
// Appends a row: add blank record and the four writes. False when the row could not be added or
// written, or the index could not be saved.
bool addIndexRow(std::string_view path, const IndexRow& row);
// Every row in stored order (oldest first); empty when the index cannot be opened.
std::vector<IndexRow> readIndexRows(std::string_view path);

enum class RecordRemoval {
    removed,  // the first record whose id text matched is gone from the file
    noMatch,  // no record carries that id, or there is no such file: nothing changed
    failed,   // the file could not be opened (locked, damaged, unreadable) or the change could not
              // be saved: unchanged
};

// Deletes and purges the first record of a recording database or of the index whose "id",
// written in decimal, equals `idText`.
RecordRemoval removeRecordWithId(std::string_view path, std::string_view idText);

}  // namespace vorsk
