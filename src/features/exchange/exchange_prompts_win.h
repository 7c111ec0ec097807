// The dialogs of export and import, replaceable in tests: the standard save and open dialogs and
// the plain message boxes.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorsk {

struct ExchangePrompts {
    // The file to export to (the save dialog, `defaultFileName` proposed), or nullopt for cancel.
    std::function<std::optional<std::string>(HWND owner, const std::string& defaultFileName)> chooseExportFile;
    // The files to import (the open dialog, several at once); empty for cancel.
    std::function<std::vector<std::string>(HWND owner)> chooseImportFiles;
    // Whether to replace the recording of the same name (askToReplaceRecording): true replaces.
    std::function<bool(HWND owner)> confirmReplace;
    // A failure, in a plain message box captioned "友情提醒".
    std::function<void(HWND owner, const std::string& message)> tell;
};
ExchangePrompts standardExchangePrompts();

// The paths an open dialog with OFN_ALLOWMULTISELECT | OFN_EXPLORER returns in `buffer`: one full
// path, or the folder followed by the file names, each ended by a null, the list by a second one.
std::vector<std::string> selectedFilePaths(const std::wstring& buffer);

}  // namespace vorsk
