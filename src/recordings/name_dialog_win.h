// The modal dialog that asks for a recording's name: caption "请输入：", the prompt, a text box
// holding at most 50 GBK bytes, and the buttons "确认输入(&O)" and "取消(&C)". Built from an
// in-memory template in the system's message font.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace vorsk {

// The confirmed text exactly as typed (UTF-8), or nullopt when the user cancelled.
std::optional<std::string> askRecordingName(HWND owner, const std::string& initialText);

// The dialog's control ids, for tests that drive it.
inline constexpr int kNameDialogEditId = 1001;
inline constexpr int kNameDialogPromptId = 1002;

}  // namespace vorsk
