// Control ids of the settings dialog (portable, so that tests can find its controls). "确定" and
// "取消" are IDOK and IDCANCEL.
#pragma once

namespace vorsk {

inline constexpr int kSettingsRecordKeyBoxId = 1201;
inline constexpr int kSettingsReplayKeyBoxId = 1202;
inline constexpr int kSettingsAutoClickKeyBoxId = 1203;
// The refusal beside each key box.
inline constexpr int kSettingsRecordReasonId = 1211;
inline constexpr int kSettingsReplayReasonId = 1212;
inline constexpr int kSettingsAutoClickReasonId = 1213;
inline constexpr int kSettingsRecordLabelId = 1221;
inline constexpr int kSettingsReplayLabelId = 1222;
inline constexpr int kSettingsAutoClickLabelId = 1223;
inline constexpr int kSettingsDefaultsButtonId = 1230;  // "恢复默认"
// "回放速度：" with its decimal box, "倍" and the refusal under it; the safety stop's check box.
inline constexpr int kSettingsSpeedLabelId = 1241;
inline constexpr int kSettingsSpeedBoxId = 1242;
inline constexpr int kSettingsSpeedUnitId = 1243;
inline constexpr int kSettingsSpeedReasonId = 1244;
inline constexpr int kSettingsStopOnInputId = 1245;

}  // namespace vorsk
