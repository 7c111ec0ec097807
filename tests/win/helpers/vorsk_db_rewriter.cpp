// Crash-test helper: rewrites a database between its two contents until it is terminated, setting
// the named event each time a close (writing the new file) begins.
//   vorsk_db_rewriter.exe PATH EVENT-NAME
#include <windows.h>
#include <shellapi.h>

#include "common/wide.h"
#include "shared/db_rewrite_loop.h"

namespace {

int run() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 3) return 2;
    const std::string path = vorsk::narrow(argv[1]);
    const HANDLE closing = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    LocalFree(argv);
    if (closing == nullptr) return 4;
    for (;;) {
        if (!vorsk::crashtest::rewriteOnce(path, [&] { SetEvent(closing); })) return 3;
    }
}

}  // namespace

// Whichever entry point the link chooses (with or without -municode).
int main() { return run(); }
int wmain() { return run(); }
