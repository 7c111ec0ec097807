#include "shell/exit_code.h"

namespace vorsk {

ExitCode exitCodeOf(ReplayOutcome outcome) {
    switch (outcome) {
        case ReplayOutcome::finished: return ExitCode::done;
        case ReplayOutcome::stopped: return ExitCode::stopped;
        case ReplayOutcome::undelivered: return ExitCode::undelivered;
    }
    return ExitCode::stopped;
}

ExitCode exitCodeOf(const Status& unattended) {
    if (unattended.ok()) return ExitCode::done;
    return unattended.code() == StatusCode::notListed ? ExitCode::noSuchRecording : ExitCode::fileRefused;
}

std::string exitCodeMessage(ExitCode code) {
    switch (code) {
        case ExitCode::done: return "";
        case ExitCode::badUsage: return "命令行用法不对";
        case ExitCode::noSuchRecording: return "没有这个名称的录制，或录制文件无法读取";
        case ExitCode::busy: return "另一个 Vorsk 正在录制、命名或回放，没有接受这次回放";
        case ExitCode::fileRefused: return "文件被拒绝或没有写成";
        case ExitCode::stopped: return "回放在结束前被停止";
        case ExitCode::undelivered: return "系统没有接受回放的任何输入（屏幕可能已锁定）";
    }
    return "未知的结果";
}

std::string usageText() {
    return "用法：\n"
           "  Vorsk.exe                         打开主窗口\n"
           "  Vorsk.exe /play 名称 [/count 次数 | /endless] [/random 最小秒 最大秒] [/speed 倍数]\n"
           "      回放这个录制（如同选中它后按 F4），结束后退出；次数默认 1，不加 /random 则无随机间隔，\n"
           "      /speed 为回放速度（0.1 到 10 倍），不加则按原速。\n"
           "      已有一个 Vorsk 在运行时，由它回放，本程序接受后即退出。\n"
           "  Vorsk.exe /export 名称 文件        把录制导出为文本文件\n"
           "  Vorsk.exe /import 文件... [/replace]  导入文本或录制文件；已有同名录制时加 /replace 才替换\n"
           "  Vorsk.exe /?                      显示本说明（也可写 -? 或 /help）\n"
           "开关不分大小写，可用 / 或 - 开头；含空格的名称或路径请加引号。\n"
           "退出码：\n"
           "  0 完成    1 用法错误    2 没有这个录制    3 另一个 Vorsk 正忙\n"
           "  4 文件被拒绝或没有写成    5 回放被停止    6 输入无法送达（例如屏幕已锁定）\n";
}

}  // namespace vorsk
