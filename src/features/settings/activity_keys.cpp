/*
 * Decides from a key alone whether it may start or stop an activity, and names keys for captions
 * and messages. activityKeyRefusal applies its rules in a fixed order, and the first one that
 * matches gives the reason. checkActivityKeys runs that on all three keys, then adds the rule that
 * the record key and the replay key differ. The toggle captions wrap a verb around
 * activityKeyText.
 */
#include "settings/activity_keys.h"

#include "keys/key_capture.h"
#include "keys/key_names.h"

namespace vorsk {

namespace {

constexpr int kVirtualKeyF12 = 0x7B;

// Shift, Ctrl, Alt, and their left and right forms.
bool isModifierKey(int vk) { return (vk >= 16 && vk <= 18) || (vk >= 160 && vk <= 165); }

// Left, right and middle mouse buttons: taking one would take the clicks themselves.
bool isMainMouseButton(int vk) { return vk == 1 || vk == 2 || vk == 4; }

// Keys whose plain press types or edits text; as a global hotkey it would be lost to every
// other program.
bool isTypingKey(int vk) {
    // Letter and digit keys are tested against their ASCII characters, since their virtual-key
    // codes are those same values.
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == 32 || vk == 13 || vk == 27 || vk == 9 ||
           vk == 8;
}

// The key's name sits in full-width parentheses, as in "开始录制（F8键）".
std::string caption(std::string_view verb, const ActivityKey& key) {
    return std::string(verb) + "（" + activityKeyText(key) + "）";
}

}  // namespace

std::string activityKeyText(const ActivityKey& key) {
    if (key.virtualKey == kVirtualKeySideBack) return "下侧键";
    if (key.virtualKey == kVirtualKeySideForward) return "上侧键";
    return keyComboText(key.virtualKey, key.modifiers);
}

std::string activityKeyRefusal(const ActivityKey& key) {
    const int vk = key.virtualKey;
    // A virtualKey of 0 means no key; anything above 254 is out of range, so both cases ask for a
    // key.
    if (vk <= 0 || vk > 254) return "请按下一个键";
    if (isModifierKey(vk)) return "Ctrl、Shift和Alt须与另一个键同按";
    if (isMainMouseButton(vk)) return "鼠标左键、右键和中键不能选用";
    // A side button without modifiers is accepted here, before the F12, name and typing checks are
    // reached.
    if (isSideButton(vk)) return key.modifiers == Modifiers::none ? "" : "鼠标侧键不能与Ctrl、Shift或Alt同按";
    if (vk == kVirtualKeyF12) return "F12键留给系统调试器，不能选用";
    if (keyNameOf(vk).empty()) return "这个键没有名称，请换一个键";
    // A typing key is accepted as soon as any modifier is held with it.
    if (isTypingKey(vk) && key.modifiers == Modifiers::none) {
        return "字母、数字、空格、回车、Esc、Tab和退格键须与Ctrl、Shift或Alt同按";
    }
    return "";
}

ActivityKeysVerdict checkActivityKeys(const ActivityKey& record, const ActivityKey& replay, const ActivityKey& autoClick) {
    ActivityKeysVerdict verdict{activityKeyRefusal(record), activityKeyRefusal(replay), activityKeyRefusal(autoClick)};
    // Only the main keys are compared, so Ctrl+F8 against F8 is still refused.
    if (record.virtualKey == replay.virtualKey && record.virtualKey != 0) {
        constexpr std::string_view kSameKey = "录制键和回放键不能是同一个键";
        // A box that already has its own reason keeps it, and the same-key text only fills a box
        // that had none.
        if (verdict.record.empty()) verdict.record = kSameKey;
        if (verdict.replay.empty()) verdict.replay = kSameKey;
    }
    return verdict;
}

std::string keyTakenText(const ActivityKey& key) { return "该按键已被其他程序占用：" + activityKeyText(key); }

std::string recordToggleCaption(const ActivityKey& key, bool recording) {
    return caption(recording ? "停止录制" : "开始录制", key);
}

std::string replayToggleCaption(const ActivityKey& key, bool playing) {
    return caption(playing ? "停止回放" : "开始回放", key);
}

std::string autoClickToggleCaption(const ActivityKey& key, bool running) {
    return caption(running ? "停止连点" : "开始连点", key);
}

}  // namespace vorsk
