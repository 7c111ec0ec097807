#include "settings/activity_key_check_win.h"

#include "common/wide.h"
#include "toolkit/text_fit.h"

namespace vorsk {

namespace {

// An id of the application's range (0 to 0xBFFF) that nothing else of the program registers.
constexpr int kProbeHotkeyId = 0xBF00;

// The usual DPI and the one where a larger font's rounding most often takes a caption onto
// another line.
constexpr UINT kCheckedDpis[] = {96, 144};

bool isSideButton(const ActivityKey& key) {
    return key.virtualKey == kVirtualKeySideBack || key.virtualKey == kVirtualKeySideForward;
}

// The reason for a key that passed the portable rules, or "".
std::string systemRefusal(const ActivityKey& key, ToggleCaption caption, int buttonWidth,
                          const KeyHeldCheck& held) {
    if (!toggleCaptionsFit(key, caption, buttonWidth)) return std::string(kKeyTooLongText);
    if (held && held(key)) return keyTakenText(key);
    return {};
}

}  // namespace

bool hotkeyHeldElsewhere(HWND window, const ActivityKey& key) {
    if (isSideButton(key)) return false;
    if (!RegisterHotKey(window, kProbeHotkeyId, hotkeyFlagsOf(key.modifiers), static_cast<UINT>(key.virtualKey))) {
        return true;
    }
    UnregisterHotKey(window, kProbeHotkeyId);
    return false;
}

bool toggleCaptionsFit(const ActivityKey& key, ToggleCaption caption, int buttonWidth) {
    for (const bool running : {false, true}) {
        const std::wstring text = widen(caption(key, running));
        for (const UINT dpi : kCheckedDpis) {
            if (!captionFitsButton(text, buttonWidth, kToggleCaptionLines, dpi)) return false;
        }
    }
    return true;
}

ActivityKeysVerdict checkChosenKeys(const ActivityKey& record, const ActivityKey& replay, const ActivityKey& autoClick,
                                    const KeyHeldCheck& held) {
    ActivityKeysVerdict verdict = checkActivityKeys(record, replay, autoClick);
    if (verdict.record.empty()) verdict.record = systemRefusal(record, recordToggleCaption, kRecordToggleWidth, held);
    if (verdict.replay.empty()) verdict.replay = systemRefusal(replay, replayToggleCaption, kReplayToggleWidth, held);
    if (verdict.autoClick.empty()) {
        verdict.autoClick = systemRefusal(autoClick, autoClickToggleCaption, kAutoClickToggleWidth, held);
    }
    return verdict;
}

}  // namespace vorsk
