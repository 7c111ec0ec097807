// What the self-test found, as plain values: the Windows probes fill it, the report and the
// verdict read it. A section left empty is one whose probe did not finish within the time limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/timing.h"

namespace vorsk {

struct WindowsVersion {
    std::uint32_t major = 0, minor = 0, build = 0;
};

struct SystemFacts {
    std::optional<WindowsVersion> version;   // RtlGetVersion's answer; none when missing or failed
    std::optional<std::string> wineVersion;  // wine_get_version's answer; only under Wine
    std::optional<bool> elevated;            // TokenElevation; none when the token could not be read
};

enum class DpiAwareness { unaware, system, perMonitor, perMonitorV2, unknown };
// Which function told the awareness: the newest one this Windows has.
enum class DpiQuery { threadContext, processAwareness, processDpiAware, none };

struct DpiFacts {
    DpiAwareness awareness = DpiAwareness::unknown;
    DpiQuery query = DpiQuery::none;
    std::uint32_t displayDpi = 0;
};

// The result of asking for "Pro Audio" multimedia scheduling (AvSetMmThreadCharacteristicsW).
enum class MultimediaScheduling { obtained, refused, missing };

struct TimerFacts {
    TimerKind kind = TimerKind::none;  // the rung of the timer ladder the program's waits get
    MultimediaScheduling multimedia = MultimediaScheduling::missing;  // of the measuring thread
    int waitsPerRun = 0;                // waits asked for in each run
    std::vector<Ticks> lateness1ms;     // how late each 1 ms wait woke
    std::vector<Ticks> lateness10ms;    // how late each 10 ms wait woke
};

struct HookFacts {
    bool mouseInstalled = false;     // WH_MOUSE_LL
    bool keyboardInstalled = false;  // WH_KEYBOARD_LL
    int sent = 0;                    // zero mouse moves injected
    std::vector<Ticks> roundTrips;   // from each send to its arrival in the mouse hook
};

// The start's request not to be slowed in the background (SetProcessInformation).
struct ThrottlingFacts {
    bool available = false;    // the function exists on this Windows
    std::uint32_t mask = 0;    // the control mask that took effect; 0 when refused
};

struct DirectoryFacts {
    std::string path;
    bool writable = false;
};

struct SelfTestResults {
    std::string programVersion;
    std::string startedAt;  // local time, as text
    ThrottlingFacts throttling;
    std::optional<SystemFacts> system;
    std::optional<DpiFacts> dpi;
    std::optional<DirectoryFacts> directory;
    std::optional<HookFacts> hooks;
    std::optional<TimerFacts> timer;
    Ticks elapsed{};  // from the start of the self-test to the report
    std::vector<std::string> failureLog;  // the failure log's last lines, oldest first; none without a log
};

}  // namespace vorsk
