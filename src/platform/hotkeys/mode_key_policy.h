// Where the mode's keys are watched, decided in one place: registered hotkeys while nothing runs;
// the input hook while the clicker or a replay runs, and until a key the hook acted on is up
// (the hook is in before the hotkeys go, so no press falls between them; without it the hotkeys
// stay); a chosen side button always through the hook, since it can be no hotkey. The system's
// side is behind ModeKeyPorts, so the rule is tested with a fake.
#pragma once

#include "hotkeys/mode_keys.h"

namespace vorsk {

class ModeKeyPorts {
public:
    virtual ~ModeKeyPorts() = default;
    // A key of the mode as a hotkey; a refusal (another program holds it) leaves the key doing
    // nothing, as it always did.
    virtual void registerHotkey(const ModeKey& key) = 0;
    virtual void unregisterHotkeys() = 0;
    // The keyboard's procedure in the input hook: attached with the state (false when the hook
    // cannot be installed), given a new state (true while it still holds a key it acted on), and
    // detached.
    virtual bool attachKeys(const ModeKeysState& state) = 0;
    virtual bool updateKeys(const ModeKeysState& state) = 0;
    virtual void detachKeys() = 0;
    // The mouse's procedure for a side button chosen as a key of the mode.
    virtual bool attachSideButtons(const ModeKeysState& state) = 0;
    virtual void updateSideButtons(const ModeKeysState& state) = 0;
    virtual void detachSideButtons() = 0;
};

class ModeKeyPolicy {
public:
    explicit ModeKeyPolicy(ModeKeyPorts& ports) : ports_(ports) {}
    ModeKeyPolicy(const ModeKeyPolicy&) = delete;
    ModeKeyPolicy& operator=(const ModeKeyPolicy&) = delete;

    // Puts the keys where `state` calls for. Called whenever an activity starts or ends, and when
    // the hook reports the release of a key it acted on.
    void sync(const ModeKeysState& state);
    // The mode or the keys changed: the hotkeys are registered anew, the hooks take the new state.
    void renew(const ModeKeysState& state);
    // Lets go of every registration and hook, and keeps them let go (the keys are being chosen,
    // or the window goes) until resume.
    void release();
    void resume(const ModeKeysState& state);

    bool hotkeysRegistered() const { return registered_; }
    bool keysHooked() const { return keysHooked_; }
    bool sideButtonsHooked() const { return sideButtonsHooked_; }

private:
    void registerHotkeys(const ModeKeysState& state);
    void letGo();

    ModeKeyPorts& ports_;
    bool registered_ = false;
    bool keysHooked_ = false;
    bool sideButtonsHooked_ = false;
    bool released_ = false;
};

}  // namespace vorsk
