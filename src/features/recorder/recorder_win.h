// The recorder: captures the desktop's input through the input-hook thread, and on stop asks for a
// name and saves the recording file and its index row.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "keys/activity_key.h"
#include "input/input_hook_thread_win.h"
#include "recorder/event_capture.h"
#include "recorder/recorder_state.h"
#include "recordings/program_values.h"

namespace vorsk {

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

// Where the recorder shows itself, wired by the window that holds its button. Each is called when
// needed, so the button may be made after the recorder.
struct RecorderView {
    std::function<HWND()> dialogOwner;                    // owns the name dialog and the question
    std::function<void(std::string_view)> showCaption;    // the toggle's caption, naming recordKey
    std::function<ScreenRect()> buttonRect;               // where the toggle is on the screen (optional)
    std::function<ActivityKey()> recordKey;               // the key that starts and stops a recording (F8 when not given)
};

// What asked for a start or stop: the F8 hotkey, a click of the record button, or another way.
enum class RecordToggleBy { other, stopKey, button };

class Recorder {
public:
    // `refreshList` refreshes the list of recordings; the capture runs on `hooks`.
    Recorder(ProgramValues& values, RecorderView view, std::function<void()> refreshList, InputHookThread& hooks,
             RecorderPrompts prompts = standardRecorderPrompts());
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts when idle; stops, asks for a name and saves when recording. A start whose hooks
    // cannot all be installed records nothing: the caption stays idle and the user is told.
    // Does nothing while a dialog or notice of the recorder is open. A stop keeps the events up to
    // the input that made it (`by`), however much the hook thread captured before it was handled.
    void toggleRecording(RecordToggleBy by = RecordToggleBy::other);
    // How many events the running recording has captured so far (0 when none runs).
    std::size_t capturedEvents() const { return capture_ ? capture_->captured() : 0; }

    // True from the stop until its dialogs are answered and the save is done: F8 and F4 then do
    // nothing, so the captured events cannot be replaced or emptied before they are saved.
    bool isNaming() const { return state_.naming(); }
    bool isRecording() const { return state_.recording(); }
    const RecorderState& state() const { return state_; }

    // Exit clean-up: removes the hooks; a running recording is not saved.
    void stopActivities();

private:
    bool start();
    void stopAndSave(RecordToggleBy by);
    // `kept`: how many of the captured events the recording holds.
    void save(const EventList& captured, std::size_t kept);
    void showCaption();
    void detachCapture();

    ProgramValues& values_;
    RecorderView view_;
    std::function<void()> refreshList_;
    RecorderPrompts prompts_;
    InputHookThread& hooks_;
    EventList captured_;  // filled on the hook thread while the capture is attached, by nothing else
    std::unique_ptr<EventCapture> capture_;  // attached while recording
    RecorderState state_;
    std::int64_t recordingStartSeconds_ = 0;
};

}  // namespace vorsk
