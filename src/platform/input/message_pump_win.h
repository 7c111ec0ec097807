// Running the calling thread's pending window messages from inside a handler or a wait.
#pragma once

namespace vorsk {

// Dispatches what is queued now and returns. A WM_QUIT met here is posted again, so that the
// thread's own message loop still ends.
void processPendingMessages();

}  // namespace vorsk
