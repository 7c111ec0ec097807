// The texts the editor's event list shows for one stored event.
#pragma once

#include <string>

#include "recordings/recorded_event.h"

namespace vorsk {

// Columns of the event list: 0 is hidden and empty, 1 the id, then source, type, x, y, wheel
// distance, key name and the wait in seconds.
inline constexpr int kEditorColumnCount = 9;

// "鼠标" for 1, "键盘" for 2, "未知" for anything else.
std::string sourceText(int source);

// The event-type text. Types the tables do not name: "系统键按下"/"系统键弹起" for the keyboard's
// system-key messages 260 and 261, otherwise the message number in decimal.
std::string eventTypeText(int source, int eventType, int mouseData);

// waitMs / 1000 in double precision, at most 13 significant digits, without trailing zeros or a
// trailing point: 1500 -> "1.5", 16 -> "0.016", 2000 -> "2", -250 -> "-0.25".
std::string secondsText(int waitMs);

// The text of one cell of the row for `event`; "" for a column outside 0..8.
std::string cellTextOf(const RecordedEvent& event, int column);

}  // namespace vorsk
