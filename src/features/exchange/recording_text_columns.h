// The columns of an event line in the text form of a recording (docs/RECORDING_TEXT_FORMAT.md):
// what each holds, the cells the writer makes of an event, and the checks that turn a line's cells
// back into an event.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "recordings/recorded_event.h"

namespace vorsk {

// The editor's texts first, in the editor's order (the wait in milliseconds), then the codes.
inline constexpr std::array<std::string_view, 11> kRecordingTextHeader{
    "来源", "事件类型", "横坐标", "纵坐标", "滚动距离", "按键键名", "等待时间（毫秒）",
    "来源代码", "事件类型代码", "键代码", "mouseData",
};
inline constexpr std::size_t kRecordingTextColumns = kRecordingTextHeader.size();

// Appends `event`'s line, without a line end: its cells in column order, quoted where they need it.
void appendEventLine(std::string& out, const RecordedEvent& event, char separator);

// Whether a recording's event can be written and read back: its source is the mouse or the
// keyboard and its type one that source's hook reports. (The editor stores a row saved with no
// source or type chosen as source -1 or type -1, which replays as nothing.)
bool isExchangeableEvent(const RecordedEvent& event);

// The event the cells of one line describe (id 0), or the first fault among them as a short
// Chinese reason naming the column; `cells` holds exactly kRecordingTextColumns cells. The codes
// decide the event; a readable cell must be empty or agree with them.
std::string eventFromCells(std::span<const std::string_view> cells, RecordedEvent& event);

}  // namespace vorsk
