#include "exchange/recording_exchange.h"

#include <array>
#include <optional>

#include "common/run_paths.h"
#include "exchange/exchange_texts.h"
#include "exchange/recording_text.h"
#include "recordings/recording_library.h"
#include "recordings/recording_name.h"
#include "storage/file_store.h"
#include "storage/record_database.h"
#include "storage/record_format.h"

namespace vorsk {

namespace {

std::string_view fileStatusText(FileStatus status) {
    switch (status) {
        case FileStatus::ok: return {};
        case FileStatus::notFound: return "找不到文件";
        case FileStatus::locked: return "文件被其他程序占用";
        case FileStatus::unreadable: return "无法读取文件";
        case FileStatus::tooLarge: return "文件超过 1024 MB";
    }
    return {};
}

std::string_view openErrorText(OpenError error) {
    switch (error) {
        case OpenError::none: return {};
        case OpenError::notFound: return "找不到文件";
        case OpenError::locked: return "文件被其他程序占用";
        case OpenError::unreadable: return "无法读取文件";
        case OpenError::tooLarge: return "文件超过 1024 MB";
        case OpenError::damaged: return "录制文件已损坏";
        case OpenError::newerVersion: return "录制文件来自更新版本的程序";
    }
    return {};
}

struct ImportedEvents {
    EventList events;
    std::size_t faultLine = 0;
    std::string fault;  // empty when read
};

ImportedEvents readImported(const std::string& path) {
    std::string bytes;
    {
        // Released before the database reader opens the file and takes its own hold.
        FileLock lock;
        FileStatus status = lockFile(path, lock);
        if (status == FileStatus::ok) status = readLockedFile(lock, record_format::kMaxFileBytes, bytes);
        if (status != FileStatus::ok) return {{}, 0, std::string(fileStatusText(status))};
    }
    switch (detectRecordingFileKind(bytes)) {
        case RecordingFileKind::text: {
            RecordingTextResult text = readRecordingText(bytes);
            return {std::move(text.events), text.faultLine, std::move(text.fault)};
        }
        case RecordingFileKind::database: {
            // The database reader adds ".EDB" to a name without an extension, so it would read
            // another file.
            if (withDatabaseExtension(path) != path) return {{}, 0, "录制文件没有扩展名，请改名为 .EDB 后再导入"};
            CheckedRecording loaded = loadCheckedRecording(path, MouseDataField::read);
            if (loaded.foreignFields) return {{}, 0, "不是录制文件（字段不符）"};
            if (!loaded.events) return {{}, 0, std::string(openErrorText(loaded.openError))};
            return {std::move(*loaded.events), 0, {}};
        }
        case RecordingFileKind::foreign: break;
    }
    return {{}, 0, "不是 Vorsk 录制文件"};
}

}  // namespace

bool exportRecording(const std::string& runDirectory, std::string_view name, const std::string& target,
                     const ExchangeHost& host) {
    const auto fail = [&] {
        host.tell(exportFailureMessage(fileNameOf(target)));
        return false;
    };
    const std::optional<std::string> source = recordingFileInConfig(runDirectory, name);
    if (!source) return fail();
    const std::optional<EventList> events = tryLoadRecording(*source, MouseDataField::read);
    if (!events) return fail();
    const std::string text = writeRecordingText(*events);
    const std::array<std::string_view, 1> parts{text};
    FileLock none;
    if (!replaceFile(target, parts, none)) return fail();
    return true;
}

ImportOutcome importRecordingFile(const std::string& runDirectory, const std::string& path, const ExchangeHost& host) {
    const std::string_view file = fileNameOf(path);
    const auto refuse = [&](std::size_t line, std::string_view reason) {
        host.tell(importFailureMessage(file, line, reason));
        return ImportOutcome::refused;
    };
    const std::string name = recordingNameFromFileName(path);
    if (const NameProblem problem = checkRecordingName(name); problem != NameProblem::none)
        return refuse(0, nameProblemText(problem));
    ImportedEvents imported = readImported(path);
    if (!imported.fault.empty()) return refuse(imported.faultLine, imported.fault);

    const std::string target = recordingPath(runDirectory, name);
    FileLock probe;
    if (lockFile(target, probe) != FileStatus::notFound) {
        probe.release();
        if (!host.confirmReplace()) return ImportOutcome::declined;
    }
    const std::int64_t now = host.nowSeconds();
    const SaveRequest request{target, indexPath(runDirectory),
                              IndexRow{0, name, waitDurationText(imported.events), host.timestampNow()}, now};
    if (saveNamedRecording(request, imported.events, host.sameFile) != SaveOutcome::saved)
        return refuse(0, "保存文件失败");
    return ImportOutcome::imported;
}

}  // namespace vorsk
