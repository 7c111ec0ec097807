// The recorder behind 按钮_鼠标录制_录制开关 and F8 in record/replay mode: installs the input
// hooks, and on stop asks for a name and saves the recording file and its index row.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "recordings/event_capture.h"
#include "recordings/input_hooks_win.h"
#include "shell/program_values.h"

namespace vorsk {

// Whole seconds since 1970-01-01 00:00:00 UTC.
std::int64_t currentUnixSeconds();

// The dialogs of a stop, replaceable in tests.
struct RecorderPrompts {
    // The name typed into the name dialog (initial text given), or nullopt for cancel.
    std::function<std::optional<std::string>(HWND owner, const std::string& initial)> askName;
    // Whether to replace the existing recording of that name.
    std::function<bool(HWND owner)> confirmReplace;
    // Tells the user the recording was not saved; the name dialog then comes back.
    std::function<void()> reportSaveFailure;
    // Tells the user that no recording started: the input hooks could not be installed.
    std::function<void()> reportStartFailure;
};
RecorderPrompts standardRecorderPrompts();

inline constexpr char kRecordIdleCaption[] = "开始录制（F8键）";
inline constexpr char kRecordingCaption[] = "停止录制（F8键）";

class Recorder {
public:
    // `toggleButton` gives the button whose caption is the recorder's state (read on each use, as
    // the button may be made after the recorder); `refreshList` refreshes the list of recordings.
    Recorder(ProgramValues& values, std::function<HWND()> toggleButton, std::function<void()> refreshList,
             RecorderPrompts prompts = standardRecorderPrompts(), HookInstaller installHook = systemHookInstaller());
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts when the caption says idle; otherwise stops, asks for a name and saves. A start whose
    // hooks cannot all be installed records nothing: the caption stays idle and the user is told.
    // Does nothing while a dialog or notice of the recorder is open.
    void toggleRecording();

    // True from the stop until its dialogs are answered and the save is done: F8 and F4 then do
    // nothing, so the captured events cannot be replaced or emptied before they are saved.
    bool isNaming() const { return naming_; }
    bool isRecording() const { return hooks_ != nullptr; }

    // Exit clean-up: removes the hooks; a running recording is not saved.
    void stopActivities();

private:
    void start();
    void stopAndSave();
    void save(const EventList& captured);

    ProgramValues& values_;
    std::function<HWND()> toggleButton_;
    std::function<void()> refreshList_;
    RecorderPrompts prompts_;
    HookInstaller installHook_;
    std::unique_ptr<EventCapture> capture_;
    std::unique_ptr<InputHooks> hooks_;
    std::int64_t recordingStartSeconds_ = 0;
    bool naming_ = false;
    bool reportingStartFailure_ = false;
};

}  // namespace vorsk
