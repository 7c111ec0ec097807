// The recording editor: a modeless window with the recording's events in a virtual list on the
// left and a form with a save button on the right. It shows what its EditorModel makes of the
// commands; it learns which recording to open and who owns it through an EditorView.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "common/handles_win.h"
#include "editor/editor_form.h"
#include "editor/editor_ids.h"
#include "editor/editor_model.h"
#include "recordings/program_values.h"
#include "recordings/recorded_event.h"
#include "toolkit/form_layout.h"
#include "toolkit/owner_data_list.h"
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

// What the editor needs of the window it is opened from.
struct EditorView {
    std::function<HWND()> owner;                               // owns the editor window (optional)
    std::function<std::optional<std::string>()> selectedName;  // the recording to edit; none when none is chosen
};

// Shows a save's result: "新增成功", "新增失败", "修改成功" or "修改失败".
using EditorReport = std::function<void(const std::string& text)>;

// The plain task-modal box with the caption "信息：" and one OK button.
void showEditorResult(const std::string& text);

class EditorWindow {
public:
    EditorWindow(ProgramValues& values, EditorView view, EditorReport report = showEditorResult);
    ~EditorWindow() = default;
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // The recording menu's "编辑录制文件": opens the view's chosen recording; nothing without one.
    void editSelectedRecording();
    // Opens (or brings back) the window for the recording `name`, owned by the view's owner.
    void open(const std::string& name);
    // Destroys the window, if open.
    void close() { window_.reset(); }

    HWND hwnd() const { return controls_.window; }
    const EditorControls& controls() const { return controls_; }
    const EditorModel& model() const { return model_; }
    // The events the list shows, in its row order.
    const EventList& events() const { return events_; }

    void loadEditorList();
    void clearEditorForm();
    void fillEventTypeChoices();

    void beginAddEvent();
    void beginModifyEvent();
    void deleteSelectedEvent();
    void saveEditedEvent();

    static constexpr wchar_t kClassName[] = L"VorskEditorWindow";

private:
    template <class Owner>
    friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    void attachWindow(HWND window);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool create(HWND owner);
    void createControls();
    void onCommand(int id, int code);
    LRESULT onNotify(const NMHDR& header);
    void showEditorMenu();
    std::optional<std::string> recordingFile() const;
    // The event of the list's selected row; nullptr when no row is selected.
    const RecordedEvent* selectedEvent() const;
    EditorForm readForm() const;
    // Chooses the form's choices (the event-type choices of its source) and fills its boxes.
    void showForm(const EditorForm& form);

    ProgramValues& values_;
    EditorView view_;
    EditorReport report_;
    EditorControls controls_;
    FormLayout form_{FormScaling::edges};
    UniqueMenu menu_;
    EventList events_;
    OwnerDataList rows_;
    int eventTypeSource_ = -1;  // the source whose choices 组合框_事件类型 holds
    EditorModel model_;
    // Declared last, so that it goes first: the messages of its destruction find every member above.
    UniqueWindow window_;
};

}  // namespace vorsk
