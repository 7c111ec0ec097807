#include "exchange/unattended_exchange.h"

#include "common/run_paths.h"
#include "exchange/exchange_texts.h"
#include "recordings/recording_files.h"

namespace vorsk {

UnattendedOutcome exportUnattended(const std::string& runDirectory, const std::string& name,
                                   const std::string& target, const ExchangeHost& host) {
    bool listed = false;
    for (const IndexRow& row : readIndexRows(indexPath(runDirectory)))
        listed = listed || (host.sameFile ? host.sameFile(row.fileName, name) : row.fileName == name);
    if (!listed) {
        host.tell("没有名为“" + name + "”的录制");
        return UnattendedOutcome::noSuchRecording;
    }
    return exportRecording(runDirectory, name, target, host) ? UnattendedOutcome::done : UnattendedOutcome::refused;
}

UnattendedOutcome importUnattended(const std::string& runDirectory, std::span<const std::string> files, bool replace,
                                   const ExchangeHost& host) {
    UnattendedOutcome outcome = UnattendedOutcome::done;
    for (const std::string& file : files) {
        ExchangeHost unattended = host;
        unattended.confirmReplace = [replace] { return replace; };
        switch (importRecordingFile(runDirectory, file, unattended)) {
            case ImportOutcome::imported: break;
            case ImportOutcome::declined:
                host.tell(importFailureMessage(fileNameOf(file), 0, "已存在同名录制（加 /replace 可替换）"));
                outcome = UnattendedOutcome::refused;
                break;
            case ImportOutcome::refused: outcome = UnattendedOutcome::refused; break;
        }
    }
    return outcome;
}

}  // namespace vorsk
