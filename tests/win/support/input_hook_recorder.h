// Sees the input every process sees: low-level keyboard and mouse hooks installed on a thread of
// their own with its own message loop, so the test thread may block while input arrives.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorsk::test {

struct HookEvent {
    UINT message = 0;          // WM_KEYDOWN, WM_LBUTTONUP, WM_MOUSEWHEEL, ...
    DWORD vkCode = 0;          // keyboard only
    DWORD scanCode = 0;        // keyboard only
    DWORD flags = 0;           // LLKHF_* or LLMHF_*
    DWORD mouseData = 0;       // mouse only
    ULONG_PTR extraInfo = 0;
};

// "keydown 65 sc=30", "keyup 39 sc=77 ext", "lbuttondown", "wheel 120", "xbuttondown 1" (the
// button), "hwheel -120"; injected flag not shown.
std::string describe(const HookEvent& event);

class InputHookRecorder {
public:
    InputHookRecorder();  // returns once both hooks are installed
    ~InputHookRecorder();
    InputHookRecorder(const InputHookRecorder&) = delete;
    InputHookRecorder& operator=(const InputHookRecorder&) = delete;

    bool installed() const { return installed_; }

    // Sends a marker key press (F24) and waits, at most `limitMs`, until the hooks have seen its key-up:
    // every input sent before it has then been seen. Returns the events before the marker and forgets
    // them and the marker. `ok` is false when the marker never came.
    struct Batch {
        bool ok = false;
        std::vector<HookEvent> events;
        std::vector<std::string> described() const;
    };
    Batch collect(DWORD limitMs = 10000);

    // Waits, at most `limitMs`, until `done` holds for the events seen and not yet collected;
    // sends nothing, so input of other threads cannot interleave with a marker.
    bool waitUntil(const std::function<bool(const std::vector<HookEvent>&)>& done, DWORD limitMs = 10000);

    void clear();

private:
    static LRESULT CALLBACK keyboardProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK mouseProc(int code, WPARAM wParam, LPARAM lParam);
    void run(HANDLE ready);
    void add(const HookEvent& event);

    std::thread thread_;
    DWORD threadId_ = 0;
    bool installed_ = false;
    std::mutex mutex_;
    std::condition_variable seen_;
    std::vector<HookEvent> events_;
};

}  // namespace vorsk::test
