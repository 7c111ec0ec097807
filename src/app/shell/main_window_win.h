// The main window: two mode buttons, a tab control with the auto-click page and the
// record/replay page, and the recording menu. Each mode binds its global hotkeys.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "autoclick/auto_click_controller_win.h"
#include "editor/editor_window_win.h"
#include "exchange/exchange_commands_win.h"
#include "hotkeys/hotkey_table_win.h"
#include "hotkeys/mode_key_bindings_win.h"
#include "hotkeys/mode_key_policy.h"
#include "hotkeys/safety_stop_hook_win.h"
#include "input/cursor_reporting_input.h"
#include "input/system_input_win.h"
#include "hotkeys/mode_keys.h"
#include "input/input_hook_thread_win.h"
#include "playback/player_win.h"
#include "recorder/recorder_win.h"
#include "recordings/recording_library_win.h"
#include "common/handles_win.h"
#include "toolkit/form_layout.h"
#include "toolkit/window_owner.h"
#include "shell/command_line.h"
#include "shell/exit_code.h"
#include "shell/main_controls_win.h"
#include "recordings/program_values.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

namespace vorsk {

class MainWindow {
public:
    explicit MainWindow(ProgramValues& values, ExchangePrompts exchangePrompts = standardExchangePrompts());
    ~MainWindow() = default;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Before create(): the options the window starts with, and where they are kept (null: this
    // copy never writes them). Without a call the window starts with the defaults.
    void useSettings(const Settings& settings, SettingsStore* store) {
        settings_ = settings;
        store_ = store;
    }
    const Settings& settings() const { return settings_; }
    // Writes the options now if they changed since the last write; a failure is only logged (the
    // window is going). For the exit clean-up.
    void saveSettingsAtExit();

    // Creates the window (running the creation handler) and shows it.
    bool create(int showCommand);
    // Destroys the window, if it is still there; the message loop then ends.
    void close() { window_.reset(); }
    HWND hwnd() const { return controls_.window; }
    const MainControls& controls() const { return controls_; }
    const AutoClickController& autoClick() const { return autoClick_; }
    const Recorder& recorder() const { return recorder_; }
    const Player& player() const { return player_; }
    const EditorWindow& editor() const { return editor_; }
    HMENU recordingMenu() const { return recordingMenu_.get(); }
    const HotkeyTable& hotkeys() const { return hotkeys_; }

    // What each feature reads and shows, wired to this window's controls.
    AutoClickView autoClickView();
    RecorderView recorderView();
    PlayerView playerView();
    EditorView editorView();

    void enterAutoClickMode();
    void enterRecordReplayMode();

    void toggleAutoClick();
    void toggleRecording(RecordToggleBy by = RecordToggleBy::other);
    void togglePlayback();
    void refreshRecordingList();
    void editSelectedRecording();
    void deleteSelectedRecording();
    void exportSelectedRecording();
    void importRecordingFiles();

    // A /play request, from this copy's command line or handed over by another copy: in
    // record/replay mode, selects the recording of that name and replays it as F4 does, with the
    // request's own settings (the boxes and the settings file stay as they are). done when the
    // replay runs; busy while recording, naming or replaying; noSuchRecording when the name is not
    // listed or its file cannot be played.
    ExitCode playRequested(const PlayRequest& request);
    // This copy was started to replay: the window closes once the replay ends or is stopped.
    void closeWhenReplayEnds() { closeWhenReplayEnds_ = true; }
    // How that replay ended; stopped when the window closed before its end.
    ExitCode replayExitCode() const { return replayExit_.value_or(ExitCode::stopped); }

    // Exit clean-up hook: ends whatever still runs (ticker, hooks, player) before the
    // program-wide values go.
    void stopActivities();

    static constexpr wchar_t kClassName[] = L"VorskMainWindow";

private:
    template <class Owner>
    friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    void attachWindow(HWND window);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onCreate();
    void onDestroy();
    // WM_COPYDATA: a play request from another copy; the answer is its exit code.
    LRESULT onCopyData(const COPYDATASTRUCT& data);
    void onReplayEnded(ReplayOutcome outcome);
    bool selectRecording(const std::string& name);
    // An option changed: the file is written a second after the last change.
    void settingsChanged();
    // Writes the options when they changed; `tellUser`: a failure shows its notice (once a run).
    void saveSettings(bool tellUser);
    // Places the window where the options say, when its title bar lies on a monitor now.
    void placeFromSettings();
    void rememberPosition();
    void onCommand(int id, int code, HWND control);
    // Change notifications of the player's option controls.
    void onPlayerOptionCommand(int id, int code);
    // A change of an option the auto-click ticks read: the running ticker takes the new choice.
    void onAutoClickOptionCommand(int id, int code);
    LRESULT onNotify(const NMHDR& header);
    void createTab();
    void placeTab();
    void createControls(int page);
    void fitWindowToLayout();
    // Places the tab and what follows from it, then every control, at the form's DPI.
    void layout();
    void showPage(int page);
    void showRecordingMenu();
    // Files dropped on the window count when the drop point is on the recording list.
    void onDropFiles(HDROP drop);
    std::optional<std::string> selectedRecordingName() const;
    // Switches the mode's keys over and shows its page.
    void enterMode(HotkeyMode mode);
    // Puts the mode's keys where the running activities call for: registered hotkeys while
    // nothing runs, the input hook while the clicker or a replay runs (and until a key the hook
    // acted on is released).
    void syncModeKeys();
    // Arms the safety stop while the clicker or a replay runs with the option on, and lets it go
    // otherwise; the user's take-over stops both.
    void syncSafetyStop();
    void onUserTookOver();
    // What a key of the mode does, whether it came as a hotkey or through the input hook.
    void runKeyAction(KeyAction action);
    HBRUSH labelBrush() const;

    ProgramValues& values_;
    Settings settings_;
    SettingsStore* store_ = nullptr;
    bool saveFailureShown_ = false;
    // The mode's keys as the input hook sees them, and the captions drawn from the user's keys.
    ModeKeysState modeKeysState() const;
    void showCaptions();
    // The dialog "设置": the keys of the activities, applied at once when confirmed.
    void chooseKeys();
    // "选取位置": the next click on the desktop is the clicker's fixed point.
    void pickClickPoint();
    // Made with the window (the hotkeys are registered on it).
    ModeKeyPolicy& keyPolicy();
    // Every low-level hook of the program runs on this thread; what uses it is declared after it,
    // so it goes last.
    // "回放或连点时，动鼠标或按键就停止": armed while something runs with the option on. Before the hook
    // thread (it outlives its attachment) and before the senders that report their moves to it.
    SafetyStopHook safetyHook_;
    bool safetyHooked_ = false;
    // Each activity's input: the system's, with the cursor's moves told to the safety stop.
    SystemInput clickInput_;
    SystemInput replayInput_;
    CursorReportingInput clickReporting_{clickInput_, [this](int x, int y) { safetyHook_.cursorPlaced({x, y}); }};
    CursorReportingInput replayReporting_{replayInput_, [this](int x, int y) { safetyHook_.cursorPlaced({x, y}); }};
    InputHookThread inputHooks_;
    MainControls controls_;
    AutoClickController autoClick_{autoClickView(), &clickReporting_};
    FormLayout form_{FormScaling::cornerAndSize};
    UniqueMenu recordingMenu_;
    RecordingList recordingList_;  // the texts of the recording list's rows
    RECT tabRect_{};
    HotkeyMode mode_ = HotkeyMode::autoClick;
    HotkeyTable hotkeys_;
    // After the hook thread and the table they use, so that they go first.
    std::unique_ptr<ModeKeyBindings> keyBindings_;
    std::unique_ptr<ModeKeyPolicy> keyPolicy_;
    bool closeWhenReplayEnds_ = false;
    std::optional<ExitCode> replayExit_;
    Recorder recorder_{values_, recorderView(), [this] { refreshRecordingList(); }, inputHooks_};
    Player player_{playerView(), values_, &replayReporting_};
    EditorWindow editor_{values_, editorView()};
    ExchangeCommands exchange_;
    // Declared last, so that it goes first: the messages of its destruction (and of the editor it
    // owns) find every member above.
    UniqueWindow window_;
};

}  // namespace vorsk
