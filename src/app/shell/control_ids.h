// Identifiers of the main window's controls and menu items (WM_COMMAND / WM_NOTIFY). Portable, so
// that the end-to-end tests can find the controls by them.
#pragma once

namespace vorsk {

enum MainControlId : int {
    kIdModeAutoClick = 100,
    kIdModeRecordReplay,
    kIdTab,
    kIdLeftButton,
    kIdMiddleButton,
    kIdRightButton,
    kIdKeyboardOption,
    kIdKeyBox,
    kIdIntervalBox,
    kIdAutoClickToggle,
    kIdRecordingList,
    kIdRecordToggle,
    kIdPlayCountBox,
    kIdEndlessLoop,
    kIdPlaybackToggle,
    kIdRandomExtra,
    kIdRandomMinBox,
    kIdRandomMaxBox,
    kIdSettingsButton,
    kIdFixedPointCheck,
    kIdPointXBox,
    kIdPointYBox,
    kIdPickPointButton,
    kIdClickLimitCheck,
    kIdClickLimitBox,
    kIdLabelBase = 200,
    kIdMenuEditRecording = 300,
    kIdMenuDeleteRecording,
    kIdMenuExportRecording,
    kIdMenuImportRecording,
};

}  // namespace vorsk
