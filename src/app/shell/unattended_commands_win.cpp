#include "shell/unattended_commands_win.h"

#include "common/run_paths.h"
#include "exchange/unattended_exchange.h"
#include "recordings/locale_clock.h"
#include "recordings/same_file_name_win.h"
#include "recordings/storage_setup.h"

namespace vorsk {

namespace {

ExchangeHost consoleHost(const ParentConsole& console) {
    ExchangeHost host;
    // Unattended: an existing name is replaced only on /replace, decided by the exchange itself.
    host.confirmReplace = [] { return false; };
    host.tell = [&console](const std::string& message) { console.writeLine(message); };
    host.nowSeconds = currentUnixSeconds;
    // The recorder's creation-time text, as the menu's import writes it.
    host.timestampNow = creationTimeNow;
    host.sameFile = sameFileName;
    return host;
}

}  // namespace

ExitCode runExportCommand(const ExportRequest& request, const ParentConsole& console) {
    const std::string runDir = runDirectory();
    return exitCodeOf(exportUnattended(runDir, request.name, request.file, consoleHost(console)));
}

ExitCode runImportCommand(const ImportRequest& request, const ParentConsole& console) {
    const std::string runDir = runDirectory();
    // As at a start: the config folder and the index exist before the first row goes in.
    prepareStorage(runDir);
    return exitCodeOf(importUnattended(runDir, request.files, request.replace, consoleHost(console)));
}

}  // namespace vorsk
