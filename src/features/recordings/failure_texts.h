// Every text that tells the user a recording could not be saved, imported or exported, made from
// the Status of the step that failed: the one place these words are written.
#pragma once

#include <string>
#include <string_view>

#include "recordings/recording_name.h"
#include "storage/status.h"

namespace vorsk {

// A save that failed, shown by the recorder and given as an import's reason.
inline constexpr std::string_view kSaveFailedText = "保存文件失败";

// Why a file could not be read or taken in, in a few words ("找不到文件", "录制文件已损坏"): a
// text reader's or a name check's own reason where the status carries one; kSaveFailedText for
// what only a save meets.
std::string_view failureReason(const Status& status);

// "导入失败：<file name>，第 N 行：<reason>" for a fault at a line of a text, else
// "导入失败：<file name>：<reason>".
std::string importFailureMessage(std::string_view fileName, const Status& status);
// An import whose save failed: "导入失败：<file name>：保存文件失败".
std::string importSaveFailureMessage(std::string_view fileName);

// "导出失败：<file name>".
std::string exportFailureMessage(std::string_view fileName);

// "没有名为“<name>”的录制".
// The settings file could not be written: "无法保存设置：<the system's reason>".
std::string settingsSaveFailureMessage(const Status& status);
// The settings file was damaged and set aside.
inline constexpr char kSettingsDamagedText[] = "设置文件已损坏，已恢复默认设置";

std::string notListedMessage(std::string_view name);

// Why a name taken from a file name cannot name a recording; empty for none.
std::string_view nameProblemText(NameProblem problem);

}  // namespace vorsk
