// Whether the recorder's low-level hooks can be installed here, and how long an injected event
// takes to come back through them.
#pragma once

#include "input/timing.h"
#include "selftest/self_test_results.h"

namespace vorsk {

// Installs WH_MOUSE_LL and WH_KEYBOARD_LL on a thread of their own, as the recorder does; when
// both are in, injects up to `trips` zero relative mouse moves one after another (a move of
// nothing: the pointer stays where it is) and times each from SendInput to its arrival in the
// mouse hook. No move is sent after `deadline`, nor waited for beyond it.
HookFacts probeHooks(int trips, PerformanceClock::time_point deadline);

}  // namespace vorsk
