#include "playback/player_win.h"

#include <utility>

#include "common/on_scope_exit.h"
#include "settings/activity_keys.h"
#include "recordings/recording_files.h"
#include "recordings/recording_library.h"
#include "toolkit/timed_message.h"
#include "storage/failure_log_win.h"

namespace vorsk {

namespace {

constexpr UINT kWorkerEndedMessage = WM_APP + 1;
constexpr wchar_t kNotifyClassName[] = L"VorskPlaybackNotify";

}  // namespace

Player::Player(PlayerView view, ProgramValues& values, InputSink* input)
    : view_(std::move(view)), values_(values), input_(input) {}

Player::~Player() {
    stop();
}

void Player::togglePlayback(std::optional<PlaybackSettings> own) {
    switch (state_.press()) {
        case PlayerPress::start: {
            // The notice of a missing selection runs a message loop: a press meanwhile does nothing.
            bool playing = false;
            own_ = std::move(own);
            {
                const OnScopeExit ended([&] {
                    if (playing) return;
                    state_.startFailed();
                    own_.reset();
                });
                playing = start(state_.generation());
                if (playing) state_.started();
            }
            // Set before the worker's end can be handled: that arrives as a message on this thread.
            showCaption();
            break;
        }
        case PlayerPress::stop: {
            {
                // The wait for the worker dispatches messages: a press meanwhile does nothing.
                const OnScopeExit ended([&] {
                    state_.stopped();
                    own_.reset();
                });
                endWorker();
            }
            showCaption();
            if (onEnded_) onEnded_(ReplayOutcome::stopped);
            break;
        }
        case PlayerPress::ignore: break;
    }
}

namespace {

// What went wrong during a replay that the user was not told.
void logWorkerEnd(const PlaybackWorker& worker, DeliveryTally before, DeliveryTally after) {
    if (const auto& failure = worker.failure())
        logFailure("replay", "the replay thread failed: " + (failure->empty() ? std::string("unknown exception") : *failure));
    // SendInput refuses input for a window of a higher integrity level (and everything while the
    // desktop is locked); a replay that sent nothing at all is told to the user instead.
    if (after.refused > before.refused && !nothingDelivered(before, after))
        logFailure("replay", "the system refused " + std::to_string(after.refused - before.refused) + " of " +
                                 std::to_string(after.refused - before.refused + after.accepted - before.accepted) +
                                 " input events");
}

}  // namespace

void Player::showCaption() {
    view_.showCaption(replayToggleCaption(view_.key ? view_.key() : ActivityKey{static_cast<int>(kVirtualKeyF4)}, state_.playing()));
}

bool Player::start(std::uint64_t generation) {
    const std::optional<std::string> name = view_.selectedName();
    if (!name) {
        TimedMessageOptions options;
        options.style = MB_ICONWARNING;  // 48
        showTimedMessage("请选择要回放的记录", options);
        return false;
    }
    const std::optional<std::string> path = recordingFileInConfig(values_.runDirectory, *name);
    EventList events;
    if (!path) return false;  // a name no file can carry: nothing to play
    if (const Status loaded = loadRecording(*path, events); !loaded.ok()) {
        logFailure("replay", "the recording cannot be read: " + loaded.toString());
        return false;
    }
    if (!ensureNotifyWindow()) {
        logSystemFailure("replay", "the notification window", GetLastError());
        return false;
    }
    refreshSettings();
    // Each replay plays its own copy, loaded at its start.
    auto worker = std::make_unique<PlaybackWorker>(std::move(events), settings_, input_.get(), notifyWindow_.get(),
                                                   kWorkerEndedMessage, static_cast<WPARAM>(generation));
    deliveredAtStart_ = input_.get().delivered();
    if (!worker->start()) return false;
    worker_ = std::move(worker);
    return true;
}

void Player::endWorker() {
    // Taken out first: the wait below handles messages, among them this worker's end report.
    const std::unique_ptr<PlaybackWorker> worker = std::move(worker_);
    if (!worker) return;
    worker->requestStop();
    worker->join();
    logWorkerEnd(*worker, deliveredAtStart_, input_.get().delivered());
}

void Player::stop() {
    endWorker();
    state_.abandon();
    own_.reset();
}

void Player::onWorkerEnded(WPARAM tag) {
    // A stop under way handles its own end; an older worker's late message is ignored.
    if (!state_.ended(tag)) return;
    if (worker_) {
        worker_->join();
        logWorkerEnd(*worker_, deliveredAtStart_, input_.get().delivered());
    }
    worker_.reset();
    own_.reset();
    showCaption();
    const ReplayOutcome outcome = nothingDelivered(deliveredAtStart_, input_.get().delivered()) ? ReplayOutcome::undelivered
                                                                                         : ReplayOutcome::finished;
    if (onEnded_) onEnded_(outcome);
}

void Player::settingsChanged() {
    if (own_) return;
    refreshSettings();
    if (worker_) worker_->settingsChanged();
}

void Player::refreshSettings() { settings_.store(own_ ? *own_ : view_.settings()); }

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
                logCurrentException("replay");
            }
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vorsk
