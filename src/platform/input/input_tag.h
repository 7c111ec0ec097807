// The mark every input event Vorsk sends carries in dwExtraInfo. A low-level hook sees it
// unchanged, so the program can tell its own input from the user's: the injected flag cannot,
// since remote desktops and on-screen keyboards set it for the user's own typing too.
#pragma once

#include <cstdint>

namespace vorsk {

inline constexpr std::uintptr_t kOwnInputTag = 0x56524B53;  // "VRKS"

inline bool isOwnInput(std::uintptr_t extraInfo) { return extraInfo == kOwnInputTag; }

}  // namespace vorsk
