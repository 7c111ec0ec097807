// The recording editor: a modeless window owned by the main window, with the recording's events in
// a virtual list on the left and a form with a save button on the right.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "editor/editor_form.h"
#include "editor/editor_ids.h"
#include "recordings/recorded_event.h"
#include "common/handles_win.h"
#include "recordings/program_values.h"
#include "toolkit/window_owner.h"

namespace vorsk {

struct EditorControls {
    HWND window = nullptr;
    HWND 超级列表框_编辑录制文件_数据列表 = nullptr;
    HWND 透明标签1 = nullptr;
    HWND 组合框_来源 = nullptr;
    HWND 透明标签2 = nullptr;
    HWND 组合框_事件类型 = nullptr;
    HWND 透明标签3 = nullptr;
    HWND 编辑框_横坐标 = nullptr;
    HWND 透明标签4 = nullptr;
    HWND 编辑框_纵坐标 = nullptr;
    HWND 透明标签5 = nullptr;
    HWND 编辑框_滚动距离 = nullptr;
    HWND 透明标签6 = nullptr;
    HWND 编辑框_按键键名 = nullptr;
    HWND 透明标签7 = nullptr;
    HWND 编辑框_等待时间 = nullptr;
    HWND 透明标签8 = nullptr;
    HWND 按钮_保存 = nullptr;
};

// Shows a save's result: "新增成功", "新增失败", "修改成功" or "修改失败".
using EditorReport = std::function<void(const std::string& text)>;

// The plain task-modal box with the caption "信息：" and one OK button.
void showEditorResult(const std::string& text);

class EditorWindow {
public:
    explicit EditorWindow(ProgramValues& values, EditorReport report = showEditorResult);
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // The recording menu's "编辑录制文件": opens the recording selected in `recordingList` (its
    // column 2 is the name); nothing without a selection.
    void editSelectedRecording(HWND owner, HWND recordingList);
    // Opens (or brings back) the window for the recording `name`.
    void open(HWND owner, const std::string& name);
    // Destroys the window, if open.
    void close();

    HWND hwnd() const { return controls_.window; }
    const EditorControls& controls() const { return controls_; }
    // The events the list shows, in its row order.
    const EventList& events() const { return events_; }

    void loadEditorList();
    void clearEditorForm();
    void fillEventTypeChoices();

    void beginAddEvent();
    void beginModifyEvent();
    void deleteSelectedEvent();
    void saveEditedEvent();

    const std::string& editorMode() const { return editorMode_; }
    // The id text of the record the last modify command was started on; "" when no row was selected.
    const std::string& modifiedRow() const { return modifiedRow_; }

    static constexpr wchar_t kClassName[] = L"VorskEditorWindow";

private:
    template <class Owner>
    friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    void attachWindow(HWND window) { controls_.window = window; }
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool create(HWND owner);
    void createControls();
    void layout();
    void onCommand(int id, int code);
    LRESULT onNotify(const NMHDR& header);
    void showEditorMenu();
    std::optional<std::string> recordingFile() const;
    std::string currentCellText(int column) const;
    EditorForm readForm() const;
    // Chooses the form's choices (the event-type choices of its source) and fills its boxes.
    void showForm(const EditorForm& form);

    ProgramValues& values_;
    EditorReport report_;
    EditorControls controls_;
    UniqueFont font_;
    UniqueMenu menu_;
    UINT dpi_ = 96;
    EventList events_;
    int eventTypeSource_ = -1;   // the source whose choices 组合框_事件类型 holds
    std::string editorMode_;
    std::string modifiedRow_;
    std::wstring cellBuffer_;    // text handed to the list for one cell
};

}  // namespace vorsk
