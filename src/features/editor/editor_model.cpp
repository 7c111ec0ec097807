#include "editor/editor_model.h"

#include "editor/editor_store.h"

namespace vorsk {

EditorForm EditorModel::beginModify(const RecordedEvent* selected) {
    mode_ = EditorMode::modify;
    modifiedId_ = selected ? std::optional(selected->id) : std::nullopt;
    return selected ? formOfEvent(*selected) : EditorForm{};
}

std::optional<std::string_view> EditorModel::save(const std::optional<std::string>& file,
                                                  const EditorForm& form) const {
    // The store closes (and writes) the database before a result is reported.
    switch (mode_) {
        case EditorMode::none: return std::nullopt;
        case EditorMode::add: return file && appendEditedEvent(*file, form).ok() ? "新增成功" : "新增失败";
        case EditorMode::modify: break;
    }
    if (!file) return "修改失败";
    // Without a remembered record the empty id matches none.
    const std::string idText = modifiedId_ ? std::to_string(*modifiedId_) : std::string();
    const Status modified = modifyEventWithId(*file, idText, form);
    if (modified.ok()) return "修改成功";
    // A record no longer in the file changes nothing and is not reported.
    if (modified.code() == StatusCode::notFound) return std::nullopt;
    return "修改失败";
}

Status EditorModel::deleteEvent(const std::optional<std::string>& file, const RecordedEvent* selected) {
    if (!file || !selected) return {};
    return deleteEventWithId(*file, std::to_string(selected->id));
}

}  // namespace vorsk
