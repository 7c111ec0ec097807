// The recording list's export and import commands: the menu items and files dropped on the list.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exchange/exchange_prompts_win.h"
#include "recordings/program_values.h"

namespace vorsk {

// The paths of a WM_DROPFILES, in the order given.
std::vector<std::string> droppedFiles(HDROP drop);

class ExchangeCommands {
public:
    // `refreshList` shows the list as the index now is.
    ExchangeCommands(ProgramValues& values, std::function<void()> refreshList,
                     ExchangePrompts prompts = standardExchangePrompts());

    // Without a selected recording (`name` empty), nothing; else the save dialog and the export.
    void exportRecording(HWND owner, const std::optional<std::string>& name);
    // The open dialog, then each chosen file in turn.
    void chooseAndImport(HWND owner);
    // Each file in turn; the list is refreshed after each import, so its row shows at once.
    void importFiles(HWND owner, std::span<const std::string> paths);

private:
    ProgramValues& values_;
    std::function<void()> refreshList_;
    ExchangePrompts prompts_;
};

}  // namespace vorsk
