/*
 * Moves recordings between the run directory and outside files. Export loads a recording known to
 * the config, converts its events to the text form, and replaces the target file with one write.
 * Import first checks the name taken from the file name, then reads the file according to its
 * content. It asks before replacing an existing recording, then saves through saveNamedRecording
 * with a new index row. Every failure tells the host once and returns its Status, except a
 * declined replacement, which tells nothing.
 */
#include "exchange/recording_exchange.h"

#include <array>
#include <optional>

#include "common/run_paths.h"
#include "exchange/exchange_texts.h"
#include "exchange/recording_text.h"
#include "recordings/failure_texts.h"
#include "recordings/recording_library.h"
#include "recordings/recording_name.h"
#include "storage/file_store.h"
#include "storage/record_database.h"
#include "storage/record_format.h"

namespace vorsk {

namespace {

// The events of an imported file, told by its content: the text form or a recording file.
Status readImported(const std::string& path, EventList& events) {
    std::string bytes;
    {
        // Released before the database reader opens the file and takes its own hold.
        FileLock lock;
        // The read is capped at record_format::kMaxFileBytes. Both a failed lock and a failed read
        // return before any content is examined.
        Status read = lockFile(path, lock);
        if (read.ok()) read = readLockedFile(lock, record_format::kMaxFileBytes, bytes);
        if (!read.ok()) return read;
    }
    // The file's content, not its extension, decides how it is read.
    switch (detectRecordingFileKind(bytes)) {
        case RecordingFileKind::text: return readRecordingText(bytes, events);
        case RecordingFileKind::database:
            // The database reader adds ".EDB" to a name without an extension, so it would read
            // another file.
            if (withDatabaseExtension(path) != path) return Status(StatusCode::noExtension, path);
            return loadRecording(path, events);
        case RecordingFileKind::foreign: break;
    }
    // Content that is neither the text form nor a recording file is refused as foreignContent.
    return Status(StatusCode::foreignContent, path);
}

}  // namespace

Status exportRecording(const std::string& runDirectory, std::string_view name, const std::string& target,
                       const ExchangeHost& host) {
    // The message names only the target's file name, not its folder.
    const auto fail = [&](Status failure) {
        host.tell(exportFailureMessage(fileNameOf(target)));
        return failure;
    };
    // A name the config does not resolve to a file is reported as badName.
    const std::optional<std::string> source = recordingFileInConfig(runDirectory, name);
    if (!source) return fail(Status(StatusCode::badName, name));
    EventList events;
    if (Status loaded = loadRecording(*source, events); !loaded.ok()) return fail(std::move(loaded));
    const std::string text = writeRecordingText(events);
    const std::array<std::string_view, 1> parts{text};
    FileLock none;
    if (Status written = replaceFile(target, parts, none); !written.ok()) return fail(std::move(written));
    return {};
}

Status importRecordingFile(const std::string& runDirectory, const std::string& path, const ExchangeHost& host) {
    const std::string_view file = fileNameOf(path);
    const auto refuse = [&](Status failure) {
        host.tell(importFailureMessage(file, failure));
        return failure;
    };
    // The name is checked before the file is opened, so a refused name fails without reading
    // anything.
    const std::string name = recordingNameFromFileName(path);
    if (const NameProblem problem = checkRecordingName(name); problem != NameProblem::none)
        return refuse(Status(StatusCode::badName, name, nameProblemText(problem)));
    EventList events;
    if (Status read = readImported(path, events); !read.ok()) return refuse(std::move(read));

    const std::string target = recordingPath(runDirectory, name);
    // Only an existing target triggers the question. A "no" returns declined, with nothing told
    // and nothing written.
    if (pathExists(target) && !host.confirmReplace()) return Status(StatusCode::declined, name);
    const std::int64_t now = host.nowSeconds();
    // The row's duration is the sum of the imported waits. Its creation time comes from the host,
    // like a newly recorded row.
    const SaveRequest request{target, indexPath(runDirectory),
                              IndexRow{0, name, waitDurationText(events), host.timestampNow()}, now};
    Status saved = saveNamedRecording(request, events, host.sameFile);
    // A save failure gets its own message, which names only the file. The Status itself is still
    // returned.
    if (!saved.ok()) host.tell(importSaveFailureMessage(file));
    return saved;
}

}  // namespace vorsk
