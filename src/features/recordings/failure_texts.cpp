/*
 * Turns a failed step's Status, or a NameProblem, into the words shown to the user, and builds the
 * import, export, settings and missing-recording messages around those words. failureReason
 * supplies the shared reason text: importFailureMessage appends it after the file name and any
 * line number, and every code that only a save meets falls through to kSaveFailedText.
 */
#include "recordings/failure_texts.h"

namespace vorsk {

std::string_view failureReason(const Status& status) {
    // The ok code gives an empty reason; the codes grouped at the end break out of the switch and
    // take the save-failure text below.
    switch (status.code()) {
        case StatusCode::ok: return {};
        case StatusCode::notFound: return "找不到文件";
        case StatusCode::locked: return "文件被其他程序占用";
        case StatusCode::unreadable: return "无法读取文件";
        case StatusCode::tooLarge: return "文件超过 1024 MB";
        case StatusCode::damaged: return "录制文件已损坏";
        case StatusCode::newerVersion: return "录制文件来自更新版本的程序";
        case StatusCode::foreignFields: return "不是录制文件（字段不符）";
        case StatusCode::foreignContent: return "不是 Vorsk 录制文件";
        case StatusCode::noExtension: return "录制文件没有扩展名，请改名为 .EDB 后再导入";
        case StatusCode::badText:
        // These two carry their own wording in the status's detail, written by the text reader or
        // the name check.
        case StatusCode::badName: return status.detail();
        case StatusCode::declined: return "已存在同名录制（加 /replace 可替换）";
        case StatusCode::invalid:
        case StatusCode::notOpen:
        case StatusCode::exists:
        case StatusCode::writeFailed:
        case StatusCode::unfinished:
        case StatusCode::stopped:
        case StatusCode::notListed: break;
    }
    return kSaveFailedText;
}

std::string importFailureMessage(std::string_view fileName, const Status& status) {
    std::string text = "导入失败：" + std::string(fileName);
    if (status.line() > 0) text += "，第 " + std::to_string(status.line()) + " 行";
    return text + "：" + std::string(failureReason(status));
}

std::string importSaveFailureMessage(std::string_view fileName) {
    return "导入失败：" + std::string(fileName) + "：" + std::string(kSaveFailedText);
}

std::string exportFailureMessage(std::string_view fileName) { return "导出失败：" + std::string(fileName); }

std::string settingsSaveFailureMessage(const Status& status) {
    // With no detail, the reason names the file that could not be written, taken from the status's
    // subject.
    const std::string reason = status.detail().empty() ? "无法写入 " + std::string(status.subject()) : std::string(status.detail());
    return "无法保存设置：" + reason;
}

std::string notListedMessage(std::string_view name) { return "没有名为“" + std::string(name) + "”的录制"; }

std::string_view nameProblemText(NameProblem problem) {
    switch (problem) {
        case NameProblem::none: return {};
        case NameProblem::tooLong: return "文件名超过 50 个字节，不能用作录制名称";
        case NameProblem::forbiddenCharacter: return "文件名含有录制名称不能用的字符";
        case NameProblem::reservedDevice: return "文件名是系统保留的设备名，不能用作录制名称";
        case NameProblem::notGbk: return "文件名含有 GBK 无法表示的字符，不能用作录制名称";
    }
    return {};
}

}  // namespace vorsk
