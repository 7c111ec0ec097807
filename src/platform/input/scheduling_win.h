// What keeps the program's timers precise while its windows are minimised or hidden: Windows 11
// may ignore a background process's timer-resolution request and slow it down (EcoQoS) unless it
// opts out, and the multimedia class scheduler gives timing threads their time slices on a busy
// machine. The functions are newer than Windows 7 or live in avrt.dll, so they are looked up at
// run time, through a table the tests replace.
#pragma once

#include <windows.h>

#include <memory>

#include "common/handles_win.h"

namespace vorsk {

struct SchedulingApi {
    using SetProcessInformationFn = BOOL(WINAPI*)(HANDLE process, int informationClass, void* information,
                                                  DWORD size);
    using AvSetMmThreadCharacteristicsFn = HANDLE(WINAPI*)(const wchar_t* task, DWORD* taskIndex);
    using AvRevertMmThreadCharacteristicsFn = BOOL(WINAPI*)(HANDLE avrtHandle);

    SetProcessInformationFn setProcessInformation = nullptr;
    AvSetMmThreadCharacteristicsFn avSetMmThreadCharacteristics = nullptr;
    AvRevertMmThreadCharacteristicsFn avRevertMmThreadCharacteristics = nullptr;
    UniqueModule avrt;  // keeps avrt.dll loaded while its functions are in use
};

// The system's functions, each null where this Windows lacks it.
SchedulingApi systemSchedulingApi();
// Where a thread gets its table: the system's, or a test's.
using SchedulingApiSource = SchedulingApi (*)();

// SetProcessInformation's ProcessPowerThrottling and the parts of its state.
inline constexpr int kProcessPowerThrottling = 4;
inline constexpr ULONG kPowerThrottlingVersion = 1;
inline constexpr ULONG kThrottleExecutionSpeed = 0x1;
inline constexpr ULONG kThrottleIgnoreTimerResolution = 0x4;
struct PowerThrottlingState {
    ULONG version;
    ULONG controlMask;
    ULONG stateMask;
};

// At start: the process asks not to be slowed and to keep its timer resolution when in the
// background (control mask both, state mask 0); where that is refused (Windows 10 does not know
// the timer bit), not to be slowed alone. The control mask that took effect; 0 when none did.
ULONG optOutOfPowerThrottling(const SchedulingApi& api);

// For as long as it lives, the calling thread is scheduled as a "Pro Audio" multimedia task; a
// refusal leaves the thread as it was.
// Reverts a multimedia task through the table's function, so a test's table sees its own handle.
struct MultimediaTaskRevert {
    SchedulingApi::AvRevertMmThreadCharacteristicsFn revert = nullptr;
    void operator()(HANDLE task) const noexcept { revert(task); }
};

class MultimediaThreadScope {
public:
    explicit MultimediaThreadScope(SchedulingApi api);
    bool active() const { return static_cast<bool>(task_); }

private:
    SchedulingApi api_;  // keeps avrt.dll loaded until the task is reverted (declared first, goes last)
    std::unique_ptr<void, MultimediaTaskRevert> task_;
};

}  // namespace vorsk
