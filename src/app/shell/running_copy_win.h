// The mark every copy of Vorsk holds while it runs: a named mutex, so that a copy can tell whether
// it is the only one. Only the only copy may repair cut-off saves at its start: a save another copy
// has under way looks the same as a cut-off one.
#pragma once

#include <windows.h>

#include "common/handles_win.h"

namespace vorsk {

// One name for every session: copies of two users may share one folder of recordings.
inline constexpr wchar_t kRunningCopyMarkName[] = L"Global\\VorskVer1.1.running";

class RunningCopyMark {
public:
    // The copy that creates the mutex is the first and holds it until startUpDone(). A copy that
    // finds it already there waits (at most 30 s) until the first is done with its start-up, so
    // that none of its saves can meet the first copy's repair. A mutex that cannot be made, or
    // not opened (another user's elevated copy), counts as another copy.
    explicit RunningCopyMark(const wchar_t* name = kRunningCopyMarkName);
    ~RunningCopyMark();
    RunningCopyMark(const RunningCopyMark&) = delete;
    RunningCopyMark& operator=(const RunningCopyMark&) = delete;

    // No other copy held the mark when this one was made.
    bool firstCopy() const { return first_; }
    // Lets copies that started meanwhile go on; the mark itself stays until the destructor. On the
    // thread that made the mark (a mutex belongs to a thread).
    void startUpDone();

private:
    UniqueHandle mutex_;
    bool first_ = false;
    bool owned_ = false;
};

}  // namespace vorsk
