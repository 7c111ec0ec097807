// Finding a Vorsk that already runs and handing it a /play request, so that one desktop never has
// two replays of two copies at once.
#pragma once

#include <windows.h>

#include <optional>

#include "common/handles_win.h"
#include "shell/command_line.h"
#include "shell/exit_code.h"

namespace vorsk {

// Held by a /play copy from before it looks for a running copy until its own main window can
// answer requests, so that two /play copies started together do not both end up replaying. A copy
// started without arguments does not take it.
class PlayStartLock {
public:
    PlayStartLock();
    ~PlayStartLock();
    PlayStartLock(const PlayStartLock&) = delete;
    PlayStartLock& operator=(const PlayStartLock&) = delete;
    // Lets the next /play copy look; before the destructor once this copy's window answers.
    void release();

private:
    UniqueHandle mutex_;
    bool held_ = false;
};

// The main window of another Vorsk process on this desktop; none when no other copy runs.
HWND findOtherMainWindow();

// Sends the request to that window and returns its answer; none when it could not be delivered
// (the copy hung or ended, or runs elevated while this one does not).
std::optional<ExitCode> handOverPlayRequest(HWND mainWindow, const PlayRequest& request);

}  // namespace vorsk
