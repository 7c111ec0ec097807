#include "playback/player_win.h"

#include <utility>

#include "common/flag_scope.h"
#include "common/number_text.h"
#include "recordings/record_database.h"
#include "recordings/recording_library.h"
#include "shell/control_ids.h"
#include "shell/list_view.h"
#include "shell/timed_message.h"
#include "shell/window_text.h"

namespace vorsk {

namespace {

constexpr UINT kWorkerEndedMessage = WM_APP + 1;
constexpr wchar_t kNotifyClassName[] = L"VorskPlaybackNotify";

// The loader: every record in stored order; "mouseData" is not read and stays 0. None when the
// database cannot be opened.
std::optional<EventList> loadForPlayback(const std::string& path) {
    RecordDatabase db;
    if (!db.open(path)) return std::nullopt;
    db.close();
    return loadRecording(path, MouseDataField::skip);
}

}  // namespace

std::optional<std::string> recordingPathOf(const std::string& runDirectory, const std::string& name) {
    // Saved names never hold a folder separator; one from a hand-edited index is refused, so that
    // only files directly in the config directory are played.
    if (name.find_first_of("\\/") != std::string::npos) return std::nullopt;
    return recordingFileInConfig(runDirectory, name);
}

Player::Player(const MainControls& controls, ProgramValues& values, InputSink* input)
    : controls_(controls), values_(values), input_(input ? *input : systemInput_) {}

Player::~Player() {
    stop();
}

void Player::togglePlayback() {
    if (busy_) return;  // a stop (or the notice) under way: this press does nothing
    FlagScope busy(busy_);
    if (windowText(controls_.按钮_鼠标录制_回放开关) != kPlaybackIdleCaption) {
        stop();
        setWindowText(controls_.按钮_鼠标录制_回放开关, kPlaybackIdleCaption);
        return;
    }
    start();
}

void Player::start() {
    const HWND list = controls_.超级列表框_鼠标录制_录制列表;
    const int row = selectedRow(list);
    if (row < 0) {
        TimedMessageOptions options;
        options.style = MB_ICONWARNING;  // 48
        showTimedMessage("请选择要回放的记录", options);
        return;
    }
    values_.eventList.clear();
    const std::optional<std::string> path = recordingPathOf(values_.runDirectory, cellText(list, row, 2));
    std::optional<EventList> events = path ? loadForPlayback(*path) : std::nullopt;
    if (!events) {
        // Nothing to play: the caption stays idle.
        setWindowText(controls_.按钮_鼠标录制_回放开关, kPlaybackIdleCaption);
        return;
    }
    values_.eventList = std::move(*events);
    if (!ensureNotifyWindow()) return;
    refreshSettings();
    // The worker replays its own copy: a recording started meanwhile empties the EventList.
    auto worker = std::make_unique<PlaybackWorker>(values_.eventList, settings_, input_, notifyWindow_.get(),
                                                   kWorkerEndedMessage, ++generation_);
    if (!worker->start()) return;
    worker_ = std::move(worker);
    // Set before the worker's end can be handled: that arrives as a message on this thread.
    setWindowText(controls_.按钮_鼠标录制_回放开关, kPlaybackBusyCaption);
}

void Player::stop() {
    if (!worker_) return;
    worker_->requestStop();
    worker_->join();
    worker_.reset();
}

void Player::onWorkerEnded(WPARAM tag) {
    // A stop under way handles its own end; an older worker's late message is ignored.
    if (busy_ || !worker_ || tag != generation_) return;
    worker_->join();
    worker_.reset();
    setWindowText(controls_.按钮_鼠标录制_回放开关, kPlaybackIdleCaption);
    if (onEnded_) onEnded_();
}

void Player::onControlCommand(int id, int code) {
    switch (id) {
        case kIdEndlessLoop:
            if (code != BN_CLICKED) return;
            EnableWindow(controls_.编辑框_鼠标录制_回放次数, !isChecked(controls_.选择框_鼠标录制_无限循环));
            break;
        case kIdRandomExtra:
            if (code != BN_CLICKED) return;
            break;
        case kIdPlayCountBox:
        case kIdRandomMinBox:
        case kIdRandomMaxBox:
            if (code != EN_CHANGE) return;
            break;
        default: return;
    }
    refreshSettings();
    if (worker_) worker_->settingsChanged();
}

void Player::refreshSettings() {
    PlaybackSettings s;
    s.count = readInteger(windowText(controls_.编辑框_鼠标录制_回放次数));
    s.endless = isChecked(controls_.选择框_鼠标录制_无限循环);
    s.randomExtra = isChecked(controls_.选择框_鼠标录制_操作增加随机间隔);
    s.lowerMs = readMillisecondsInt32(windowText(controls_.编辑框_鼠标录制_操作增加随机间隔_最小间隔));
    s.upperMs = readMillisecondsInt32(windowText(controls_.编辑框_鼠标录制_操作增加随机间隔_最大间隔));
    settings_.store(s);
}

bool Player::ensureNotifyWindow() {
    if (notifyWindow_) return true;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Player::notifyProc;
    wc.hInstance = instance;
    wc.lpszClassName = kNotifyClassName;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    notifyWindow_.reset(
        CreateWindowExW(0, kNotifyClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr));
    if (!notifyWindow_) return false;
    SetWindowLongPtrW(notifyWindow_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

LRESULT CALLBACK Player::notifyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kWorkerEndedMessage) {
        if (auto* self = reinterpret_cast<Player*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            try {
                self->onWorkerEnded(wParam);
            } catch (...) {
                // Nothing may cross into the system's code.
            }
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vorsk
