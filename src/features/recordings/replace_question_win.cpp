/*
 * Shows a yes/no question owned by owner, with No preselected; only a Yes answer returns true.
 */
#include "recordings/replace_question_win.h"

#include "common/wide.h"

namespace vorsk {

bool askToReplaceRecording(HWND owner) {
    return MessageBoxW(owner, widen("已存在同名录制文件，是否覆盖？").c_str(), widen("友情提醒").c_str(),
                       MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

}  // namespace vorsk
