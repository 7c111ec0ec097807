// /export and /import from the command line: no window and nothing that waits for a click; what
// goes wrong is told on the console of the prompt that started the program, when there is one.
#pragma once

#include "shell/command_line.h"
#include "shell/exit_code.h"
#include "shell/parent_console_win.h"

namespace vorsk {

ExitCode runExportCommand(const ExportRequest& request, const ParentConsole& console);
ExitCode runImportCommand(const ImportRequest& request, const ParentConsole& console);

}  // namespace vorsk
