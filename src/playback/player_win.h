// The player: loads the recording selected in the list and replays it on a worker thread; the
// caption of 按钮_鼠标录制_回放开关 shows whether it plays.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/win_handles.h"
#include "input/input_sink.h"
#include "input/system_input_win.h"
#include "playback/playback_run.h"
#include "playback/playback_worker_win.h"
#include "shell/main_controls.h"
#include "shell/program_values.h"

namespace vorsk {

inline constexpr char kPlaybackIdleCaption[] = "开始回放（F4键）";
inline constexpr char kPlaybackBusyCaption[] = "停止回放（F4键）";

// The recording database of a recording name: <run directory>\config\<name>.EDB. None for a name
// that would lead out of the config directory.
std::optional<std::string> recordingPathOf(const std::string& runDirectory, const std::string& name);

class Player {
public:
    // `input` receives the replayed events; the system's input when left out.
    Player(const MainControls& controls, ProgramValues& values, InputSink* input = nullptr);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The button and F4: starts when the caption says idle, otherwise stops. Does nothing while a
    // stop is under way.
    void togglePlayback();
    // Stops a replay under way and waits for its thread (the exit clean-up).
    void stop();
    // WM_COMMAND notifications of the main window's controls: keeps the options' snapshot current
    // and lets 选择框_鼠标录制_无限循环 disable the count box.
    void onControlCommand(int id, int code);
    bool playing() const { return worker_ != nullptr; }
    // Runs after the replay ended by itself (its last pass done).
    void setOnEnded(std::function<void()> onEnded) { onEnded_ = std::move(onEnded); }

private:
    void start();
    void refreshSettings();
    void onWorkerEnded(WPARAM tag);
    bool ensureNotifyWindow();
    static LRESULT CALLBACK notifyProc(HWND, UINT, WPARAM, LPARAM);

    const MainControls& controls_;
    ProgramValues& values_;
    SystemInput systemInput_;
    InputSink& input_;
    SharedPlaybackSettings settings_;
    std::unique_ptr<PlaybackWorker> worker_;
    UniqueWindow notifyWindow_;
    WPARAM generation_ = 0;
    bool busy_ = false;
    std::function<void()> onEnded_;
};

}  // namespace vorsk
