#include "shell/running_copy_win.h"

namespace vorsk {

namespace {

// A first copy's start-up is a few file operations; one that takes longer is waited for no more.
constexpr DWORD kStartUpWaitMs = 30000;

}  // namespace

RunningCopyMark::RunningCopyMark(const wchar_t* name) {
    // Created owned by its first copy; for a mutex that already exists the ownership asked for is
    // ignored, and GetLastError says it existed.
    mutex_.reset(CreateMutexW(nullptr, TRUE, name));
    if (!mutex_) return;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        first_ = true;
        owned_ = true;
        return;
    }
    // A first copy that ended without startUpDone leaves the mutex abandoned: it is ours just the same.
    const DWORD waited = WaitForSingleObject(mutex_.get(), kStartUpWaitMs);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) ReleaseMutex(mutex_.get());
}

RunningCopyMark::~RunningCopyMark() { startUpDone(); }

void RunningCopyMark::startUpDone() {
    if (owned_) ReleaseMutex(mutex_.get());
    owned_ = false;
}

}  // namespace vorsk
