// Program entry: reads the command line, prepares the program-wide values, shows the main window,
// runs the message loop and runs the exit clean-up; or runs the self-test instead.
#include <windows.h>
#include <commctrl.h>

#include <variant>

#include "common/run_paths.h"
#include "common/dll_search.h"
#include "input/scheduling_win.h"
#include "toolkit/dpi.h"
#include "shell/command_line.h"
#include "shell/main_window.h"
#include "shell/program_arguments_win.h"
#include "recordings/program_values.h"
#include "recordings/unpacked_archive_win.h"
#include "selftest/self_test_win.h"
#include "shell/skin_library_win.h"
#include "vorsk_version.h"

namespace {

// Ends what still runs, then releases the program-wide values.
void exitCleanUp(vorsk::MainWindow& mainWindow, vorsk::ProgramValues& values) {
    mainWindow.stopActivities();
    values = vorsk::ProgramValues{};
}

int runMainWindow(int showCommand) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    // Should it fail, creating the main window fails and the program ends as it does then.
    (void)InitCommonControlsEx(&icc);

    vorsk::ProgramValues values;
    values.runDirectory = vorsk::runDirectory();
    vorsk::locateSkinLibrary(values);

    vorsk::MainWindow mainWindow(values);
    if (mainWindow.create(showCommand)) {
        // A copy started from inside an archive works, but its recordings go when the archive is
        // closed: said once, over the main window, before the first message is handled.
        (void)vorsk::warnWhenRunFromUnpackedArchive(mainWindow.hwnd(), values.runDirectory);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (!IsDialogMessageW(GetAncestor(msg.hwnd, GA_ROOT), &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    exitCleanUp(mainWindow, values);
    return 0;
}

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // DLLs come from the system directory only; the skin library is loaded by its full path.
    vorsk::restrictDllSearch();
    // Timers stay precise while the window is minimised or hidden; a Windows that refuses goes on as
    // before (the self-test reports what it got).
    const vorsk::SchedulingApi scheduling = vorsk::systemSchedulingApi();
    const vorsk::ThrottlingFacts throttling{scheduling.setProcessInformation != nullptr,
                                            vorsk::optOutOfPowerThrottling(scheduling)};
    vorsk::declareDpiAwareness();

    const std::vector<std::string> arguments = vorsk::programArguments();
    return std::visit(Overloaded{
                          [&](const vorsk::NormalStart&) { return runMainWindow(showCommand); },
                          [&](const vorsk::SelfTestRun&) {
                              return vorsk::runSelfTest({vorsk::runDirectory(), throttling, VORSK_VERSION_TEXT});
                          },
                      },
                      vorsk::readCommandLine(arguments));
}
