/*
 * Finds the scheduling functions at run time and uses them. The table is filled by
 * systemSchedulingApi and then passed either to optOutOfPowerThrottling, once per process, or to a
 * MultimediaThreadScope, which owns a multimedia task for its lifetime. Any function this system
 * lacks stays null, and every user checks for that before calling.
 */
#include "input/scheduling_win.h"

#include <utility>

#include "common/dll_search_win.h"

namespace vorsk {

SchedulingApi systemSchedulingApi() {
    SchedulingApi api;
    // GetProcAddress returns a generic function pointer, so it is cast through void* to the
    // table's exact signature.
    if (const HMODULE kernel = GetModuleHandleW(L"kernel32.dll"))
        api.setProcessInformation = reinterpret_cast<SchedulingApi::SetProcessInformationFn>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "SetProcessInformation")));
    // If avrt.dll does not load, both of its entries stay null, and MultimediaThreadScope then
    // leaves the thread untouched.
    api.avrt.reset(loadSystemLibrary(L"avrt.dll"));
    if (api.avrt) {
        api.avSetMmThreadCharacteristics = reinterpret_cast<SchedulingApi::AvSetMmThreadCharacteristicsFn>(
            reinterpret_cast<void*>(GetProcAddress(api.avrt.get(), "AvSetMmThreadCharacteristicsW")));
        api.avRevertMmThreadCharacteristics = reinterpret_cast<SchedulingApi::AvRevertMmThreadCharacteristicsFn>(
            reinterpret_cast<void*>(GetProcAddress(api.avrt.get(), "AvRevertMmThreadCharacteristics")));
    }
    return api;
}

ULONG optOutOfPowerThrottling(const SchedulingApi& api) {
    if (!api.setProcessInformation) return 0;
    // Tries both control bits first (0x1 | 0x4 = 0x5), then speed alone (0x1). The first mask the
    // system accepts is returned. The state mask of 0 asks for the throttling to be turned off.
    for (const ULONG mask : {kThrottleExecutionSpeed | kThrottleIgnoreTimerResolution, kThrottleExecutionSpeed}) {
        PowerThrottlingState state{kPowerThrottlingVersion, mask, 0};
        if (api.setProcessInformation(GetCurrentProcess(), kProcessPowerThrottling, &state, sizeof state)) return mask;
    }
    return 0;
}

MultimediaThreadScope::MultimediaThreadScope(SchedulingApi api) : api_(std::move(api)) {
    // Both functions are required, so that every task this sets up can also be reverted.
    if (!api_.avSetMmThreadCharacteristics || !api_.avRevertMmThreadCharacteristics) return;
    DWORD taskIndex = 0;
    // A null handle from the system leaves task_ empty. active() is then false, and the deleter
    // never runs.
    task_ = std::unique_ptr<void, MultimediaTaskRevert>(api_.avSetMmThreadCharacteristics(L"Pro Audio", &taskIndex),
                                                        MultimediaTaskRevert{api_.avRevertMmThreadCharacteristics});
}

}  // namespace vorsk
