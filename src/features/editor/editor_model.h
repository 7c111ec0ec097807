// What the editor's commands do, apart from its window: the mode they set, the record a modify
// rewrites, the form each shows, and what a save writes and reports. The window shows the forms
// and hands back what the user made of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_form.h"
#include "recordings/recorded_event.h"
#include "storage/status.h"

namespace vorsk {

// What a save does: nothing until a command is chosen, append ("新增") or rewrite ("修改").
enum class EditorMode { none, add, modify };

class EditorModel {
public:
    EditorMode mode() const { return mode_; }
    // The id of the record the last modify command was started on; none when no row was selected.
    const std::optional<std::int64_t>& modifiedId() const { return modifiedId_; }

    // "新增": the form starts empty and a save appends.
    void beginAdd() { mode_ = EditorMode::add; }
    // "修改" and a click in the list: the form of the selected row's event (empty without one),
    // which a save writes over that record. The record is remembered by its id, not its row, so
    // that a delete above it cannot redirect the save to another record.
    EditorForm beginModify(const RecordedEvent* selected);
    // Another recording was opened: a mode chosen for one recording must not write its form into
    // another.
    void forgetMode() { mode_ = EditorMode::none; }

    // "保存": appends the form's event, or rewrites the remembered record, in `file` (none when the
    // recording's name leads out of the config directory: nothing is opened). The text to report
    // ("新增成功", "新增失败", "修改成功", "修改失败"); none when there is nothing to report: no
    // command chosen yet, or the remembered record is not stored.
    std::optional<std::string_view> save(const std::optional<std::string>& file, const EditorForm& form) const;

    // "删除": deletes the selected row's record from `file`; nothing (ok) without a row or a file.
    // The user is shown the list as the file then holds it; a failure's reason is for the log.
    static Status deleteEvent(const std::optional<std::string>& file, const RecordedEvent* selected);

private:
    EditorMode mode_ = EditorMode::none;
    std::optional<std::int64_t> modifiedId_;
};

}  // namespace vorsk
