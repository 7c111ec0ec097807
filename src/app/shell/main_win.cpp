// Program entry: reads the command line, prepares the program-wide values, shows the main window,
// runs the message loop and runs the exit clean-up; or runs the self-test, shows the usage, or
// replays a recording (here or in a copy that already runs) and exits with what came of it.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <variant>

#include "common/run_paths.h"
#include "common/dll_search_win.h"
#include "input/scheduling_win.h"
#include "toolkit/dpi.h"
#include "recordings/recording_library.h"
#include "shell/command_line.h"
#include "shell/exit_code.h"
#include "shell/hand_over_win.h"
#include "shell/main_window_win.h"
#include "shell/parent_console_win.h"
#include "shell/unattended_commands_win.h"
#include "shell/program_arguments_win.h"
#include "shell/running_copy_win.h"
#include "recordings/program_values.h"
#include "recordings/storage_setup.h"
#include "recordings/unpacked_archive_win.h"
#include "selftest/self_test_win.h"
#include "shell/skin_library_win.h"
#include "recordings/failure_texts.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "storage/failure_log_win.h"
#include "toolkit/timed_message.h"
#include "vorsk_version.h"

namespace {

// Ends what still runs, then releases the program-wide values.
void exitCleanUp(vorsk::MainWindow& mainWindow, vorsk::ProgramValues& values) {
    mainWindow.stopActivities();
    // What still runs is stopped first: a replay's held keys must not wait for a file.
    mainWindow.saveSettingsAtExit();
    values = vorsk::ProgramValues{};
}

// A replay asked for on the command line, for runMainWindow.
struct CommandLineReplay {
    const vorsk::PlayRequest& request;
    vorsk::PlayStartLock& lock;
};

void runMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(GetAncestor(msg.hwnd, GA_ROOT), &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// The exit code is 0, or for a replay what came of it.
int runMainWindow(int showCommand, const CommandLineReplay* replay = nullptr) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    // Should it fail, creating the main window fails and the program ends as it does then.
    if (!InitCommonControlsEx(&icc)) vorsk::logSystemFailure("start", "InitCommonControlsEx", GetLastError());

    vorsk::ProgramValues values;
    values.runDirectory = vorsk::runDirectory();
    vorsk::locateSkinLibrary(values);
    // Without the skin the windows keep the system's look; a library that fails is in the log.
    vorsk::applySkin(values);
    // Start-up goes on whatever the storage set-up found: a save that then fails says so.
    vorsk::prepareStorage(values.runDirectory);

    // Only a copy that runs its own main window keeps the settings; a /play copy reads them (its
    // keys are the user's) but never writes, nor sets a damaged file aside.
    vorsk::SettingsStore store(vorsk::joinPath(values.runDirectory, vorsk::kSettingsFileName));
    const vorsk::LoadedSettings loaded = store.load(!replay);
    if (loaded.damaged)
        vorsk::logFailure("settings", "the settings file is damaged (" + loaded.damage + ")" +
                                          (loaded.setAside ? ", set aside as " + store.path() + ".bad" : ""));

    vorsk::MainWindow mainWindow(values);
    mainWindow.useSettings(loaded.settings, replay ? nullptr : &store);
    vorsk::ExitCode exit = vorsk::ExitCode::done;
    if (!replay) {
        if (mainWindow.create(showCommand)) {
            // A copy started from inside an archive works, but its recordings go when the archive is
            // closed: said once, over the main window, before the first message is handled.
            (void)vorsk::warnWhenRunFromUnpackedArchive(mainWindow.hwnd(), values.runDirectory);
            if (loaded.damaged) {
                vorsk::TimedMessageOptions options;
                options.title = "友情提醒";
                options.owner = mainWindow.hwnd();
                vorsk::showTimedMessage(vorsk::kSettingsDamagedText, options);
            }
            runMessageLoop();
        }
    } else if (mainWindow.create(showCommand)) {
        // Nothing that waits for a click: no notice of an archive's folder. Set before the start,
        // whose end arrives as a message.
        mainWindow.closeWhenReplayEnds();
        exit = mainWindow.playRequested(replay->request);
        // From here this copy's window answers the next /play copy.
        replay->lock.release();
        if (exit != vorsk::ExitCode::done) mainWindow.close();
        runMessageLoop();
        if (exit == vorsk::ExitCode::done) exit = mainWindow.replayExitCode();
    } else {
        // No window, no replay: it ended before its end.
        exit = vorsk::ExitCode::stopped;
    }
    exitCleanUp(mainWindow, values);
    return vorsk::exitCodeValue(exit);
}

// /play: handed to a copy that runs, or replayed here in a main window that closes at the end.
vorsk::ExitCode runPlay(const vorsk::PlayRequest& request) {
    vorsk::PlayStartLock lock;
    if (const HWND other = vorsk::findOtherMainWindow()) {
        // A copy that cannot be reached is as good as busy: it runs, and this one must not play beside it.
        return vorsk::handOverPlayRequest(other, request).value_or(vorsk::ExitCode::busy);
    }
    if (!vorsk::isRecordingListed(vorsk::runDirectory(), request.name)) return vorsk::ExitCode::noSuchRecording;
    // Shown without taking the focus from the program the replay's keys are meant for.
    const CommandLineReplay replay{request, lock};
    return static_cast<vorsk::ExitCode>(runMainWindow(SW_SHOWNOACTIVATE, &replay));
}

// What a command-line run says on its console, and its exit code.
int finish(const vorsk::ParentConsole& console, vorsk::ExitCode code, std::string_view detail = {}) {
    if (!detail.empty()) console.writeLine(detail);
    if (code != vorsk::ExitCode::done) console.writeLine(vorsk::exitCodeMessage(code));
    return vorsk::exitCodeValue(code);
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

    // Held until the program ends. Saves cut off by the end of their process are repaired only by
    // a main window that starts as the only copy, before its list is read: beside another copy a
    // save under way would look cut off. Command-line runs leave the repair to the next such start.
    vorsk::RunningCopyMark runningCopy;
    const std::vector<std::string> arguments = vorsk::programArguments();
    const vorsk::Command command = vorsk::readCommandLine(arguments);
    if (std::holds_alternative<vorsk::NormalStart>(command) && runningCopy.firstCopy())
        vorsk::repairSavesAtStart(vorsk::runDirectory());
    runningCopy.startUpDone();

    return std::visit(Overloaded{
                          [&](const vorsk::NormalStart&) { return runMainWindow(showCommand); },
                          [&](const vorsk::SelfTestRun&) {
                              return vorsk::runSelfTest({vorsk::runDirectory(), throttling, VORSK_VERSION_TEXT});
                          },
                          [&](const vorsk::UsageRequest&) {
                              return finish(vorsk::ParentConsole{}, vorsk::ExitCode::done, vorsk::usageText());
                          },
                          [&](const vorsk::UsageError& error) {
                              const vorsk::ParentConsole console;
                              console.writeLine(error.message);
                              return finish(console, vorsk::ExitCode::badUsage, vorsk::usageText());
                          },
                          [&](const vorsk::PlayRequest& request) {
                              const vorsk::ParentConsole console;
                              return finish(console, runPlay(request));
                          },
                          [&](const vorsk::ExportRequest& request) {
                              const vorsk::ParentConsole console;
                              return finish(console, vorsk::runExportCommand(request, console));
                          },
                          [&](const vorsk::ImportRequest& request) {
                              const vorsk::ParentConsole console;
                              return finish(console, vorsk::runImportCommand(request, console));
                          },
                      },
                      command);
}
