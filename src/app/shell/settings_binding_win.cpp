/*
 * A table ties each option control of the main window to one field of Settings, along with the
 * notification that signals a change to it. showSettings walks every row and writes the settings
 * into the controls. takeSetting finds the row matching a control id and notification, reads that
 * control back into the settings, and reports whether the value changed. A row without a take
 * function (the key box) is only ever shown.
 */
#include "shell/settings_binding_win.h"

#include <array>

#include "common/number_text.h"
#include "keys/key_capture.h"
#include "toolkit/window_text.h"

namespace vorsk {

namespace {

void check(HWND button, bool on) { SendMessageW(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

// Sets a box's text only when it differs: a box being typed in keeps its caret and selection.
void showText(HWND box, const std::string& text) {
    // Setting an edit box's text sends EN_CHANGE, so skipping equal texts also avoids a needless
    // round through takeSetting.
    if (windowText(box) != text) setWindowText(box, text);
}

struct Binding {
    int id;
    UINT notification;  // the one that carries a change: BN_CLICKED or EN_CHANGE
    // show writes the row's Settings field into its control; take reads the control back into the
    // field, and a null take makes the row display-only.
    void (*show)(const MainControls&, const Settings&);
    void (*take)(const MainControls&, Settings&);
};

// One row per radio button of the click source. show checks the radio when its source is the
// chosen one. take sets the source only when this radio is checked, so a notification from a radio
// that was just unchecked leaves the choice alone.
template <ClickSource source, HWND MainControls::*radio>
constexpr Binding clickSourceRow(int id) {
    return {id, BN_CLICKED, [](const MainControls& c, const Settings& s) { check(c.*radio, s.clickSource == source); },
            [](const MainControls& c, Settings& s) {
                if (isChecked(c.*radio)) s.clickSource = source;
            }};
}

// Both functions walk this table in order; takeSetting stops at the first row whose id and
// notification match.
constexpr std::array kBindings{
    clickSourceRow<ClickSource::left, &MainControls::单选框_鼠标连点_鼠标左键>(kIdLeftButton),
    clickSourceRow<ClickSource::middle, &MainControls::单选框_鼠标连点_鼠标中键>(kIdMiddleButton),
    clickSourceRow<ClickSource::right, &MainControls::单选框_鼠标连点_鼠标右键>(kIdRightButton),
    clickSourceRow<ClickSource::key, &MainControls::单选框_鼠标连点_键盘按键>(kIdKeyboardOption),
    // The key box takes no typing: its capture sets the option (MainWindow), the box shows it.
    Binding{kIdKeyBox, 0,
            [](const MainControls& c, const Settings& s) { showText(c.编辑框_鼠标连点_键盘按键, clickKeyText(s.clickKey)); },
            nullptr},
    // A decimal box: single precision, tidied to "%.6g" when it loses the focus.
    Binding{kIdIntervalBox, EN_CHANGE,
            [](const MainControls& c, const Settings& s) { showText(c.编辑框_鼠标连点_间隔时间, decimalBoxText(s.intervalSeconds)); },
            [](const MainControls& c, Settings& s) { s.intervalSeconds = intervalSecondsOf(windowText(c.编辑框_鼠标连点_间隔时间)); }},
    Binding{kIdFixedPointCheck, BN_CLICKED,
            [](const MainControls& c, const Settings& s) { check(c.选择框_鼠标连点_点击固定位置, s.clickAtPoint); },
            [](const MainControls& c, Settings& s) { s.clickAtPoint = isChecked(c.选择框_鼠标连点_点击固定位置); }},
    // Whole-number boxes: desktop pixels, negative left of or above the main monitor.
    Binding{kIdPointXBox, EN_CHANGE,
            [](const MainControls& c, const Settings& s) { showText(c.编辑框_鼠标连点_固定位置X, wholeNumberBoxText(s.clickPoint.x)); },
            [](const MainControls& c, Settings& s) { s.clickPoint.x = readInt32(windowText(c.编辑框_鼠标连点_固定位置X)); }},
    Binding{kIdPointYBox, EN_CHANGE,
            [](const MainControls& c, const Settings& s) { showText(c.编辑框_鼠标连点_固定位置Y, wholeNumberBoxText(s.clickPoint.y)); },
            [](const MainControls& c, Settings& s) { s.clickPoint.y = readInt32(windowText(c.编辑框_鼠标连点_固定位置Y)); }},
    Binding{kIdClickLimitCheck, BN_CLICKED,
            [](const MainControls& c, const Settings& s) { check(c.选择框_鼠标连点_点击次数达到, s.stopAfterClicks); },
            [](const MainControls& c, Settings& s) { s.stopAfterClicks = isChecked(c.选择框_鼠标连点_点击次数达到); }},
    Binding{kIdClickLimitBox, EN_CHANGE,
            [](const MainControls& c, const Settings& s) { showText(c.编辑框_鼠标连点_点击次数, wholeNumberBoxText(s.clickLimit)); },
            [](const MainControls& c, Settings& s) { s.clickLimit = readInt32(windowText(c.编辑框_鼠标连点_点击次数)); }},
    // A whole-number box: clamped to 32 bits, 0 shown empty.
    Binding{kIdPlayCountBox, EN_CHANGE,
            [](const MainControls& c, const Settings& s) { showText(c.编辑框_鼠标录制_回放次数, wholeNumberBoxText(s.replayCount)); },
            [](const MainControls& c, Settings& s) { s.replayCount = readInt32(windowText(c.编辑框_鼠标录制_回放次数)); }},
    // An endless replay has no count to type.
    Binding{kIdEndlessLoop, BN_CLICKED,
            [](const MainControls& c, const Settings& s) {
                // Both show and take update the count box's enabled state, so it matches the
                // endless option whether the settings were loaded or the box was clicked.
                check(c.选择框_鼠标录制_无限循环, s.endless);
                EnableWindow(c.编辑框_鼠标录制_回放次数, !s.endless);
            },
            [](const MainControls& c, Settings& s) {
                s.endless = isChecked(c.选择框_鼠标录制_无限循环);
                EnableWindow(c.编辑框_鼠标录制_回放次数, !s.endless);
            }},
    Binding{kIdRandomExtra, BN_CLICKED,
            [](const MainControls& c, const Settings& s) { check(c.选择框_鼠标录制_操作增加随机间隔, s.randomExtra); },
            [](const MainControls& c, Settings& s) { s.randomExtra = isChecked(c.选择框_鼠标录制_操作增加随机间隔); }},
    // The bounds' boxes are never tidied: their texts are kept as typed.
    Binding{kIdRandomMinBox, EN_CHANGE,
            [](const MainControls& c, const Settings& s) { showText(c.编辑框_鼠标录制_操作增加随机间隔_最小间隔, s.randomMinText); },
            [](const MainControls& c, Settings& s) { s.randomMinText = windowText(c.编辑框_鼠标录制_操作增加随机间隔_最小间隔); }},
    Binding{kIdRandomMaxBox, EN_CHANGE,
            [](const MainControls& c, const Settings& s) { showText(c.编辑框_鼠标录制_操作增加随机间隔_最大间隔, s.randomMaxText); },
            [](const MainControls& c, Settings& s) { s.randomMaxText = windowText(c.编辑框_鼠标录制_操作增加随机间隔_最大间隔); }},
};

}  // namespace

// A key with no virtual key and no modifiers shows as an empty box, not as whatever keyComboText
// makes of zero.
std::string clickKeyText(const KeyCombination& key) {
    if (key.virtualKey == 0 && key.modifiers == Modifiers::none) return {};
    return keyComboText(key.virtualKey, key.modifiers);
}

void showSettings(const MainControls& controls, const Settings& settings) {
    // Every row is shown, including the display-only key box.
    for (const Binding& row : kBindings) row.show(controls, settings);
}

bool takeSetting(const MainControls& controls, int controlId, int notification, Settings& settings) {
    for (const Binding& row : kBindings) {
        // A row is skipped when its id differs, it has no take, or the notification is not the one
        // that signals a change, so an EN_SETFOCUS on the interval box does nothing. The key box's
        // zero notification and null take never match.
        if (row.id != controlId || !row.take || static_cast<UINT>(notification) != row.notification) continue;
        // The settings are copied before reading and compared afterwards, so the result is true
        // only when a value actually changed. A box retyped to a text that reads as the same value
        // reports no change.
        const Settings before = settings;
        row.take(controls, settings);
        return !(settings == before);
    }
    // No row matched this control and notification, so nothing was read.
    return false;
}

}  // namespace vorsk
