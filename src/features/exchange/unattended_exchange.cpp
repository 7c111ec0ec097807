/*
 * Runs export and import for callers with nobody to answer a question. Export first checks that
 * the index lists the name, then hands over to exportRecording. Import runs each file through
 * importRecordingFile with a host copy whose replace question is answered by the `replace` flag.
 * It returns the first failing status, or ok.
 */
#include "exchange/unattended_exchange.h"

#include "exchange/exchange_texts.h"
#include "recordings/failure_texts.h"
#include "recordings/recording_library.h"

namespace vorsk {

Status exportUnattended(const std::string& runDirectory, const std::string& name, const std::string& target,
                        const ExchangeHost& host) {
    if (!isRecordingListed(runDirectory, name)) {
        host.tell(notListedMessage(name));
        return Status(StatusCode::notListed, name);
    }
    return exportRecording(runDirectory, name, target, host);
}

Status importUnattended(const std::string& runDirectory, std::span<const std::string> files, bool replace,
                        const ExchangeHost& host) {
    Status first;
    for (const std::string& file : files) {
        // A copy per file, so the caller's host keeps its own confirmReplace.
        ExchangeHost unattended = host;
        unattended.confirmReplace = [replace] { return replace; };
        Status imported = importRecordingFile(runDirectory, file, unattended);
        // Only declined refusals are told here.
        if (imported.code() == StatusCode::declined) host.tell(importFailureMessage(fileNameOf(file), imported));
        // Keeps the first status that is not ok; later files still run.
        if (first.ok()) first = std::move(imported);
    }
    return first;
}

}  // namespace vorsk
