// The player: loads the chosen recording and replays it on a worker thread. Its state is a
// PlayerState, shown in the caption its view is given.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "keys/activity_key.h"
#include "common/handles_win.h"
#include "input/input_sink.h"
#include "input/system_input_win.h"
#include "playback/playback_run.h"
#include "playback/playback_worker_win.h"
#include "playback/player_state.h"
#include "recordings/program_values.h"

namespace vorsk {

// What the player reads and shows, wired by the window that holds its controls. Each is called
// on the GUI thread when needed, so the controls may be made after the player.
struct PlayerView {
    std::function<PlaybackSettings()> settings;                  // the options as the controls show them
    std::function<std::optional<std::string>()> selectedName;   // the chosen recording; none when none is
    std::function<void(std::string_view)> showCaption;           // the toggle's caption
    std::function<ActivityKey()> key;                            // the key the caption names (F4 when not given)
};

class Player {
public:
    // `input` receives the replayed events; the system's input when left out.
    Player(PlayerView view, ProgramValues& values, InputSink* input = nullptr);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The button and F4: starts when idle, stops when playing. Does nothing while a start's notice
    // is up or a stop is under way. A start with `own` settings replays with them, whatever the
    // view shows, until that replay ends (a request from the command line).
    void togglePlayback(std::optional<PlaybackSettings> own = std::nullopt);
    // Stops a replay under way and waits for its thread, without touching the window (the exit
    // clean-up).
    void stop();
    // The options changed: the replay under way sees them from its next use on, unless it plays
    // with its own.
    void settingsChanged();
    const PlayerState& state() const { return state_; }
    bool playing() const { return state_.playing(); }
    // Runs after a replay ended by itself or was stopped by a press (not by stop()).
    void setOnEnded(std::function<void(ReplayOutcome)> onEnded) { onEnded_ = std::move(onEnded); }

private:
    bool start(std::uint64_t generation);
    void endWorker();
    void refreshSettings();
    void showCaption();
    void onWorkerEnded(WPARAM tag);
    bool ensureNotifyWindow();
    static LRESULT CALLBACK notifyProc(HWND, UINT, WPARAM, LPARAM);

    PlayerView view_;
    ProgramValues& values_;
    InputOrSystem input_;
    SharedPlaybackSettings settings_;
    std::optional<PlaybackSettings> own_;  // the replay under way plays with these, not the view's
    std::unique_ptr<PlaybackWorker> worker_;
    UniqueWindow notifyWindow_;
    PlayerState state_;
    DeliveryTally deliveredAtStart_;
    std::function<void(ReplayOutcome)> onEnded_;
};

}  // namespace vorsk
