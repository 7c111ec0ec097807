// Where the mode's keys are watched, against a fake of the system: which registrations and hooks
// each state calls for, and in which order they change.
#include "hotkeys/mode_key_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorsk {
namespace {

class FakePorts final : public ModeKeyPorts {
public:
    std::vector<std::string> calls;
    bool hookInstalls = true;
    bool holding = false;

    void registerHotkey(const ModeKey& key) override { calls.push_back("register " + std::to_string(key.id)); }
    void unregisterHotkeys() override { calls.push_back("unregister"); }
    bool attachKeys(const ModeKeysState&) override {
        calls.push_back(hookInstalls ? "attach keys" : "attach keys failed");
        return hookInstalls;
    }
    bool updateKeys(const ModeKeysState&) override { return holding; }
    void detachKeys() override { calls.push_back("detach keys"); }
    bool attachSideButtons(const ModeKeysState&) override {
        calls.push_back("attach side");
        return hookInstalls;
    }
    void updateSideButtons(const ModeKeysState&) override {}
    void detachSideButtons() override { calls.push_back("detach side"); }
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;
const ModeKeysState idle{HotkeyMode::recordReplay};
const ModeKeysState playing{HotkeyMode::recordReplay, false, true};

TEST(ModeKeyPolicy, HotkeysWhileIdleTheHookWhileSomethingRuns) {
    FakePorts ports;
    ModeKeyPolicy policy(ports);
    policy.sync(idle);
    EXPECT_EQ(ports.take(), (Calls{"register 1", "register 2"}));
    policy.sync(idle);
    EXPECT_EQ(ports.take(), Calls{}) << "registered once";
    // The hook is in before the hotkeys go: no press falls between them.
    policy.sync(playing);
    EXPECT_EQ(ports.take(), (Calls{"attach keys", "unregister"}));
    policy.sync(playing);
    EXPECT_EQ(ports.take(), Calls{});
    // The replay ended while the user still holds the key that stopped it: the hook stays.
    ports.holding = true;
    policy.sync(idle);
    EXPECT_EQ(ports.take(), Calls{});
    ports.holding = false;
    policy.sync(idle);
    EXPECT_EQ(ports.take(), (Calls{"register 1", "register 2", "detach keys"}));
}

TEST(ModeKeyPolicy, WithoutTheHookTheHotkeysStay) {
    FakePorts ports;
    ports.hookInstalls = false;
    ModeKeyPolicy policy(ports);
    policy.sync(playing);
    EXPECT_EQ(ports.take(), (Calls{"attach keys failed", "register 1", "register 2"}));
    EXPECT_TRUE(policy.hotkeysRegistered());
}

// A side button is never a hotkey: while the mode has one, the mouse hook watches for it, running
// or not; the other keys follow the usual rule.
TEST(ModeKeyPolicy, ASideButtonIsWatchedByTheHookAlways) {
    FakePorts ports;
    ModeKeyPolicy policy(ports);
    ModeKeysState state = idle;
    state.keys.record = ActivityKey{kVirtualKeySideBack};
    policy.sync(state);
    EXPECT_EQ(ports.take(), (Calls{"attach side", "register 2"}));
    state.mode = HotkeyMode::autoClick;  // the auto-click key is F8
    policy.renew(state);
    EXPECT_EQ(ports.take(), (Calls{"unregister", "detach side", "register 3"}));
}

// While the keys are being chosen nothing is registered or hooked, whatever happens meanwhile;
// afterwards the keys the state names are.
TEST(ModeKeyPolicy, ReleasedUntilResumed) {
    FakePorts ports;
    ModeKeyPolicy policy(ports);
    policy.sync(playing);
    ports.take();
    policy.release();
    EXPECT_EQ(ports.take(), (Calls{"unregister", "detach keys"}));
    policy.sync(idle);
    policy.renew(idle);
    EXPECT_EQ(ports.take(), Calls{});
    ModeKeysState chosen = idle;
    chosen.keys.replay = ActivityKey{0x78, Modifiers::ctrl};
    policy.resume(chosen);
    EXPECT_EQ(ports.take(), (Calls{"register 1", "register 2"}));
}

}  // namespace
}  // namespace vorsk
