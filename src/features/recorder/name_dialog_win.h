// The modal dialog that asks for a recording's name: caption "请输入：", the prompt, a text box
// holding at most 50 GBK bytes, and the buttons "确认输入(&O)" and "取消(&C)". Built from an
// in-memory template in the system's message font.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "recorder/name_dialog_ids.h"

namespace vorsk {

// The confirmed text exactly as typed (UTF-8), or nullopt when the user cancelled.
std::optional<std::string> askRecordingName(HWND owner, const std::string& initialText);

}  // namespace vorsk
