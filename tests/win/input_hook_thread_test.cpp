// The program's one hook thread: hooks installed while a procedure needs them, procedures called
// in their slots' order on that thread, a swallowed event reaching neither a later procedure nor
// the rest of the system's hook chain.
#include "input/input_hook_thread_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "support/input_hook_recorder.h"

namespace vorsk {
namespace {

// Notes each key it sees as "<name> <vk>" and swallows the keys it is told to.
class NotingProcedure final : public InputHookProcedure {
public:
    // The log and mutex are held by reference and shared between procedures, so both must outlive
    // every call from the hook thread. The default swallowKey of 0 matches none of the keys these
    // tests inject.
    NotingProcedure(std::string name, std::vector<std::string>& log, std::mutex& mutex, DWORD swallowKey = 0)
        : name_(std::move(name)), log_(log), mutex_(mutex), swallowKey_(swallowKey) {}
    // This runs on the hook thread, while the test thread reads thread and log afterwards. Only
    // key-downs are logged, so a tap adds one entry per procedure, and key-ups always pass.
    HookVerdict key(const HookedKey& event, std::int64_t) noexcept override {
        thread = GetCurrentThreadId();
        if (event.message != WM_KEYDOWN) return HookVerdict::pass;
        {
            const std::lock_guard lock(mutex_);
            log_.push_back(name_ + " " + std::to_string(event.virtualKey));
        }
        return event.virtualKey == swallowKey_ ? HookVerdict::swallow : HookVerdict::pass;
    }
    std::atomic<DWORD> thread{0};

private:
    std::string name_;
    std::vector<std::string>& log_;
    std::mutex& mutex_;
    DWORD swallowKey_;
};

// Down and up go in one SendInput call, so other injected input cannot fall between them.
void tap(WORD vk) {
    INPUT in[2] = {};
    for (INPUT& i : in) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
    }
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// The installer records each kind it is asked for, then installs the real hook. Tracing it: keys
// needs only the keyboard hook, so that is installed; capture adds the mouse hook; detaching keys
// keeps the keyboard hook because capture still needs it; detaching capture removes both. installs
// ends as {"keyboard", "mouse"}, so no hook was installed twice.
TEST(InputHookThread, InstallsWhatTheAttachedProceduresNeedAndNoMore) {
    std::vector<std::string> installs;
    InputHookThread thread([&](int kind, HOOKPROC procedure) {
        installs.push_back(kind == WH_MOUSE_LL ? "mouse" : "keyboard");
        return systemHookInstaller()(kind, procedure);
    });
    ASSERT_TRUE(thread.running());
    EXPECT_FALSE(thread.mouseHookInstalled());
    EXPECT_FALSE(thread.keyboardHookInstalled());
    InputHookProcedure capture, keys;
    ASSERT_TRUE(thread.attach(HookSlot::activityKeys, keys, HookKinds{false, true}));
    EXPECT_FALSE(thread.mouseHookInstalled());
    EXPECT_TRUE(thread.keyboardHookInstalled());
    ASSERT_TRUE(thread.attach(HookSlot::capture, capture, HookKinds{true, true}));
    EXPECT_TRUE(thread.mouseHookInstalled());
    thread.detach(HookSlot::activityKeys);  // the capture still needs both
    EXPECT_TRUE(thread.keyboardHookInstalled());
    thread.detach(HookSlot::capture);
    EXPECT_FALSE(thread.mouseHookInstalled());
    EXPECT_FALSE(thread.keyboardHookInstalled());
    EXPECT_EQ(installs, (std::vector<std::string>{"keyboard", "mouse"}));
}

// The mouse hook is installed first and recorded; the keyboard one is refused. The attach then
// fails and the mouse hook already put in is taken out again, which is why unhooking it here
// fails.
TEST(InputHookThread, AProcedureWhoseHookIsRefusedIsNotAttachedAndLeavesNothingInstalled) {
    std::vector<HHOOK> installed;
    InputHookThread thread([&](int kind, HOOKPROC procedure) -> HHOOK {
        if (kind == WH_KEYBOARD_LL) return nullptr;
        const HHOOK hook = systemHookInstaller()(kind, procedure);
        installed.push_back(hook);
        return hook;
    });
    InputHookProcedure capture;
    EXPECT_FALSE(thread.attach(HookSlot::capture, capture, HookKinds{true, true}));
    EXPECT_FALSE(thread.mouseHookInstalled());
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_FALSE(UnhookWindowsHookEx(installed[0]));  // already removed
}

// keys is attached before capture, yet the log puts capture first for each key, so procedures run
// in slot order, not in the order they were attached. 133 and 134 are VK_F22 and VK_F23; keys
// swallows 134, but capture, in the earlier slot, had already logged it.
TEST(InputHookThread, SlotsAreCalledInOrderOnTheHookThreadAndASwallowEndsTheChain) {
    test::InputHookRecorder before;  // installed earlier: called after the program's hooks
    ASSERT_TRUE(before.installed());
    ASSERT_TRUE(before.collect().ok);
    std::vector<std::string> log;
    std::mutex mutex;
    NotingProcedure capture("capture", log, mutex);
    NotingProcedure keys("keys", log, mutex, VK_F23);
    InputHookThread thread;
    ASSERT_TRUE(thread.attach(HookSlot::activityKeys, keys, HookKinds{false, true}));
    ASSERT_TRUE(thread.attach(HookSlot::capture, capture, HookKinds{false, true}));
    tap(VK_F22);
    tap(VK_F23);
    std::vector<std::string> after;
    for (const auto& e : before.collect().events)
        if (e.message == WM_KEYDOWN) after.push_back(std::to_string(e.vkCode));
    // Every procedure ran before the marker's key reached the later hook.
    EXPECT_EQ(log, (std::vector<std::string>{"capture 133", "keys 133", "capture 134", "keys 134", "capture 135",
                                             "keys 135"}));
    EXPECT_EQ(after, std::vector<std::string>{"133"});  // F23 was swallowed
    EXPECT_EQ(capture.thread.load(), thread.threadId());
    EXPECT_NE(thread.threadId(), GetCurrentThreadId());
    DWORD ranOn = 0;
    // call runs the function on the hook thread and returns true once it has run, which is why
    // ranOn can be read right after.
    EXPECT_TRUE(thread.call([&] { ranOn = GetCurrentThreadId(); }));
    EXPECT_EQ(ranOn, thread.threadId());
}

}  // namespace
}  // namespace vorsk
