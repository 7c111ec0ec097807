/*
 * Connects the recording list's export and import commands to the portable exchange functions.
 * Each command builds an ExchangeHost from the window's prompts, so questions and failure messages
 * belong to `owner`. The host also supplies the clock, the recorder's creation-time text and the
 * same-file comparison. Files chosen in the dialog and files dropped on the list both end in
 * importFiles, which imports the paths one at a time.
 */
#include "exchange/exchange_commands_win.h"

#include <shellapi.h>

#include <vector>

#include "common/wide.h"
#include "exchange/exchange_texts.h"
#include "exchange/recording_exchange.h"
#include "recordings/locale_clock.h"
#include "recordings/same_file_name_win.h"

namespace vorsk {

namespace {

ExchangeHost hostFor(HWND owner, const ExchangePrompts& prompts) {
    ExchangeHost host;
    // The lambdas capture `prompts` by reference, so the host is valid only while that
    // ExchangePrompts lives. Here that is prompts_, and each host is a local of one call.
    host.confirmReplace = [owner, &prompts] { return prompts.confirmReplace(owner); };
    host.tell = [owner, &prompts](const std::string& message) { prompts.tell(owner, message); };
    host.nowSeconds = currentUnixSeconds;
    // The recorder's creation-time text, so imported rows read like recorded ones.
    host.timestampNow = creationTimeNow;
    host.sameFile = sameFileName;
    return host;
}

}  // namespace

std::vector<std::string> droppedFiles(HDROP drop) {
    std::vector<std::string> paths;
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The size query leaves out the terminating null, so one more character is allocated. The
        // resize below then cuts the string back to the characters copied.
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        const UINT length = DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size()));
        path.resize(length);
        // A zero length means no name was copied, and that entry is skipped.
        if (length) paths.push_back(narrow(path));
    }
    return paths;
}

ExchangeCommands::ExchangeCommands(ProgramValues& values, std::function<void()> refreshList, ExchangePrompts prompts)
    : values_(values), refreshList_(std::move(refreshList)), prompts_(std::move(prompts)) {}

void ExchangeCommands::exportRecording(HWND owner, const std::optional<std::string>& name) {
    if (!name) return;
    // The save dialog proposes the recording name plus ".csv".
    const std::optional<std::string> target = prompts_.chooseExportFile(owner, *name + std::string(kRecordingTextExtension));
    if (!target) return;
    // Its failures are told to the user through the host.
    (void)vorsk::exportRecording(values_.runDirectory, *name, *target, hostFor(owner, prompts_));
}

void ExchangeCommands::chooseAndImport(HWND owner) {
    const std::vector<std::string> paths = prompts_.chooseImportFiles(owner);
    importFiles(owner, paths);
}

void ExchangeCommands::importFiles(HWND owner, std::span<const std::string> paths) {
    const ExchangeHost host = hostFor(owner, prompts_);
    for (const std::string& path : paths)
        if (importRecordingFile(values_.runDirectory, path, host).ok()) refreshList_();
}

}  // namespace vorsk
