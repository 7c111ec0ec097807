// Export and import without anyone to ask: for the command line. Nothing waits for a click; every
// message goes to the host's `tell`, and the outcome says which exit the caller reports.
#pragma once

#include <span>
#include <string>

#include "exchange/recording_exchange.h"

namespace vorsk {

// Writes the listed recording `name` to `target` in the text form, whole or not at all: notListed
// when the index lists no recording of that name, another failure when the file could not be read
// or written. Every failure is told. `host.confirmReplace` is not used.
Status exportUnattended(const std::string& runDirectory, const std::string& name, const std::string& target,
                        const ExchangeHost& host);

// Imports each file in turn, as the menu does; a recording name that already exists is replaced
// only when `replace` holds, else that file is refused (declined). The other files go on after a
// refusal, each told; the status is that of the first file refused. `host.confirmReplace` is not
// used.
Status importUnattended(const std::string& runDirectory, std::span<const std::string> files, bool replace,
                        const ExchangeHost& host);

}  // namespace vorsk
