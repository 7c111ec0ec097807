#include "recorder/recorder_win.h"

#include <span>
#include <utility>

#include "common/on_scope_exit.h"
#include "common/run_paths.h"
#include "input/timing.h"
#include "recordings/locale_clock.h"
#include "recorder/name_dialog_win.h"
#include "recordings/recording_name.h"
#include "recordings/failure_texts.h"
#include "recordings/recording_save.h"
#include "recordings/replace_question_win.h"
#include "recordings/same_file_name_win.h"
#include "storage/file_store.h"
#include "toolkit/timed_message.h"
#include "settings/activity_keys.h"
#include "storage/failure_log_win.h"

namespace vorsk {

RecorderPrompts standardRecorderPrompts() {
    RecorderPrompts prompts;
    prompts.askName = [](HWND owner, const std::string& initial) { return askRecordingName(owner, initial); };
    prompts.confirmReplace = askToReplaceRecording;
    prompts.reportSaveFailure = [] {
        TimedMessageOptions options;
        options.style = MB_ICONERROR;  // 16: error icon, OK button
        showTimedMessage(std::string(kSaveFailedText), options);
    };
    prompts.reportStartFailure = [] {
        TimedMessageOptions options;
        options.style = MB_ICONERROR;
        showTimedMessage("无法开始录制", options);
    };
    return prompts;
}

Recorder::Recorder(ProgramValues& values, RecorderView view, std::function<void()> refreshList,
                   InputHookThread& hooks, RecorderPrompts prompts)
    : values_(values),
      view_(std::move(view)),
      refreshList_(std::move(refreshList)),
      prompts_(std::move(prompts)),
      hooks_(hooks) {}

Recorder::~Recorder() { stopActivities(); }

void Recorder::toggleRecording(RecordToggleBy by) {
    switch (state_.press()) {
        case RecorderPress::start: {
            // The notice of a failed start runs a message loop: the state stays `starting` until
            // it is answered, and returns to idle however the start ends.
            bool recording = false;
            {
                const OnScopeExit ended([&] { state_.startEnded(recording); });
                recording = start();
            }
            if (recording) showCaption();
            break;
        }
        case RecorderPress::stop: {
            const OnScopeExit ended([&] { state_.namingEnded(); });
            stopAndSave(by);
            break;
        }
        case RecorderPress::ignore: break;
    }
}

bool Recorder::start() {
    detachCapture();
    // The hook thread fills a list of the recorder's own.
    capture_ = std::make_unique<EventCapture>(captured_, kTicksPerSecond, tickCount(PerformanceClock::now()));
    recordingStartSeconds_ = currentUnixSeconds();
    // Both hooks, or none: anything less would record half the input.
    if (!hooks_.attach(HookSlot::capture, *capture_, HookKinds{true, true})) {
        capture_.reset();
        captured_.clear();
        prompts_.reportStartFailure();
        return false;
    }
    return true;
}

void Recorder::showCaption() {
    view_.showCaption(recordToggleCaption(view_.recordKey ? view_.recordKey() : ActivityKey{static_cast<int>(kVirtualKeyF8)},
                                          state_.recording()));
}

void Recorder::detachCapture() {
    if (!capture_) return;
    hooks_.detach(HookSlot::capture);
    // Detached, the capture is called no more: its count is final. The hook thread only counts.
    if (const std::size_t dropped = capture_->dropped(); dropped > 0)
        logFailure("recorder", std::to_string(dropped) + " events found no memory and are missing from the recording");
    capture_.reset();
}

void Recorder::stopAndSave(RecordToggleBy by) {
    StopInput stop;
    if (view_.recordKey) stop.key = view_.recordKey();
    // A side button is swallowed before the capture sees it: there is nothing of it to cut.
    if (by == RecordToggleBy::stopKey) stop.kind = isSideButton(stop.key.virtualKey) ? StopInput::Kind::swallowed : StopInput::Kind::stopKey;
    if (by == RecordToggleBy::button && view_.buttonRect) stop = {StopInput::Kind::button, view_.buttonRect()};
    // What had been captured when this stop was handled: the stopping input is among it.
    const std::size_t seen = capture_ ? capture_->captured() : 0;
    // Once detached the capture is called no more: the list is ours, and the hooks the recording
    // needed are gone before any dialog opens.
    detachCapture();
    showCaption();
    // Whatever the hook thread captured after the stopping input came after the stop.
    EventList captured = std::move(captured_);
    captured_.clear();
    captured.resize(eventsUpToStop(captured, stop, seen));
    save(captured, stop.kind == StopInput::Kind::swallowed ? captured.size() : savedEventCount(captured, stop.key));
}

void Recorder::save(const EventList& captured, std::size_t keptCount) {
    const HWND owner = view_.dialogOwner();
    const std::span<const RecordedEvent> kept(captured.data(), keptCount);
    std::string name = defaultRecordingName(currentLocalTime());
    // Until a save succeeds or the user cancels, every failure brings the dialog back with the
    // typed name: a slip of the keyboard, a full disk or a locked index never costs the recording.
    // A failed save changes nothing, so the retry meets the files as they were.
    for (;;) {
        std::optional<std::string> typed = prompts_.askName(owner, name);
        if (!typed) return;
        name = std::move(*typed);
        if (checkRecordingName(name) != NameProblem::none) {
            prompts_.reportSaveFailure();
            continue;
        }
        const std::string path = recordingPath(values_.runDirectory, name);
        if (pathExists(path) && !prompts_.confirmReplace(owner)) continue;
        const std::int64_t now = currentUnixSeconds();
        const SaveRequest request{path, indexPath(values_.runDirectory),
                                  IndexRow{0, name, durationText(now - recordingStartSeconds_), creationTimeNow()}, now};
        const Status saved = saveNamedRecording(request, kept, sameFileName);
        if (saved.ok()) break;
        // The notice is one text for every failure; the log keeps which one it was.
        logFailure("recorder", "the save failed: " + saved.toString());
        prompts_.reportSaveFailure();
    }
    refreshList_();
}

void Recorder::stopActivities() {
    detachCapture();
    captured_.clear();
    if (state_.recording()) state_.abandon();
}

}  // namespace vorsk
