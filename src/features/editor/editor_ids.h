// Identifiers of the editor window's controls and menu items. Portable, so that the end-to-end
// tests can find the controls by them.
#pragma once

namespace vorsk {

enum EditorControlId : int {
    kIdEditorList = 500,
    kIdEditorSource,
    kIdEditorEventType,
    kIdEditorX,
    kIdEditorY,
    kIdEditorScroll,
    kIdEditorKeyName,
    kIdEditorWait,
    kIdEditorSave,
    kIdEditorLabelBase = 520,  // 透明标签1..8 are 521..528
    kIdEditorMenuAdd = 540,
    kIdEditorMenuModify,
    kIdEditorMenuDelete,
};

}  // namespace vorsk
