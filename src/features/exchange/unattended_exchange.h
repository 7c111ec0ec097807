// Export and import without anyone to ask: for the command line. Nothing waits for a click; every
// message goes to the host's `tell`, and the outcome says which exit the caller reports.
#pragma once

#include <span>
#include <string>

#include "exchange/recording_exchange.h"

namespace vorsk {

enum class UnattendedOutcome {
    done,
    noSuchRecording,  // export: the index lists no recording of that name
    refused,          // a file refused or not written; told
};

// Writes the listed recording `name` to `target` in the text form, whole or not at all.
// `host.confirmReplace` is not used.
UnattendedOutcome exportUnattended(const std::string& runDirectory, const std::string& name,
                                   const std::string& target, const ExchangeHost& host);

// Imports each file in turn, as the menu does; a recording name that already exists is replaced
// only when `replace` holds, else that file is refused. The other files go on after a refusal;
// the outcome is `refused` when any file was. `host.confirmReplace` is not used.
UnattendedOutcome importUnattended(const std::string& runDirectory, std::span<const std::string> files, bool replace,
                                   const ExchangeHost& host);

}  // namespace vorsk
