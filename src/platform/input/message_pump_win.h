// Running the calling thread's window messages while it waits: the one way a thread of the
// program waits and keeps its windows (and the low-level hooks it installed) served.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <span>

namespace vorsk {

// Dispatches what is queued now and returns. A WM_QUIT met here is posted again, so that the
// thread's own message loop still ends.
void processPendingMessages();

// Waits until one of `handles` is signalled or `timeoutMs` has passed (INFINITE: no limit),
// dispatching the thread's messages as they come (as processPendingMessages does). The index of
// the signalled handle (the first, when several are); none on the time-out or a failed wait.
std::optional<std::size_t> waitHandlingMessages(std::span<const HANDLE> handles, DWORD timeoutMs = INFINITE);

}  // namespace vorsk
