// The rules for the keys the user picks to start and stop recording, replay and the auto-clicker,
// their texts, and the toggle captions that name them. Whether another program holds a key is
// found out by registering it, on Windows; everything here is decided from the keys alone.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings.h"

namespace vorsk {

// "F8键", "Ctrl键 + F9键" (as the key-capture box writes a combination), "下侧键", "上侧键".
std::string activityKeyText(const ActivityKey& key);

// Why one key cannot be used on its own account, or "" when it can: no key, a modifier alone, a
// mouse button other than a side button, a side button with modifiers, a key without a name,
// F12, or a key used in typing without a modifier.
std::string activityKeyRefusal(const ActivityKey& key);

// The settings dialog's verdict on its three key boxes: "" for a box whose key is accepted, else
// the reason shown beside it.
struct ActivityKeysVerdict {
    std::string record;
    std::string replay;
    std::string autoClick;
    bool ok() const { return record.empty() && replay.empty() && autoClick.empty(); }
};

// Each key's own refusal; then the record and replay keys must differ in their main key (both
// are live in record/replay mode, and a hotkey is held per key whatever its modifiers), told on
// each of the two boxes that has no reason of its own. The auto-click key lives in the other mode
// and may be any accepted key, the record key's included.
ActivityKeysVerdict checkActivityKeys(const ActivityKey& record, const ActivityKey& replay, const ActivityKey& autoClick);

// "该按键已被其他程序占用：F8键".
std::string keyTakenText(const ActivityKey& key);

// Why a key whose toggle captions do not fit the toggle's button is refused.
inline constexpr std::string_view kKeyTooLongText = "按键名太长，按钮上放不下";

// The toggles' captions: "开始录制（F8键）" / "停止录制（F8键）", "开始回放（F4键）" /
// "停止回放（F4键）", "开始连点（F8键）" / "停止连点（F8键）".
std::string recordToggleCaption(const ActivityKey& key, bool recording);
std::string replayToggleCaption(const ActivityKey& key, bool playing);
std::string autoClickToggleCaption(const ActivityKey& key, bool running);

// The toggles' buttons in 96-DPI pixels. A caption is wrapped onto at most kToggleCaptionLines
// lines of the button (measured at 96 and at 144 DPI): a key whose captions need more is refused.
inline constexpr int kRecordToggleWidth = 130;
inline constexpr int kReplayToggleWidth = 129;
inline constexpr int kAutoClickToggleWidth = 120;
inline constexpr int kToggleHeight = 32;
inline constexpr int kToggleCaptionLines = 2;

}  // namespace vorsk
