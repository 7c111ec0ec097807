// The question before a recording of the same name is replaced: asked alike by the recorder's
// save and by an import from the menu or a dropped file.
#pragma once

#include <windows.h>

namespace vorsk {

// "已存在同名录制文件，是否覆盖？" in a plain box (no time-out may answer it, No the default); true
// replaces.
bool askToReplaceRecording(HWND owner);

}  // namespace vorsk
