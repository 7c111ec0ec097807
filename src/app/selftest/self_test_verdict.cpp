/*
 * Sorts the findings into failures and warnings. An unfinished hook, timer or directory probe
 * fails, as do missing hooks, no timer or an unwritable directory. An unfinished system or DPI
 * probe, or an incomplete measurement, only warns.
 */
#include "selftest/self_test_verdict.h"

namespace vorsk {

Verdict judge(const SelfTestResults& results) {
    Verdict verdict;
    if (!results.hooks) {
        verdict.failures.push_back("低级钩子检查未完成");
    } else {
        const HookFacts& hooks = *results.hooks;
        if (!hooks.mouseInstalled) verdict.failures.push_back("鼠标低级钩子无法安装");
        if (!hooks.keyboardInstalled) verdict.failures.push_back("键盘低级钩子无法安装");
        // Judged only when the mouse hook is installed: no sends at all, or fewer arrivals than
        // sends, gives a warning.
        if (hooks.mouseInstalled && (hooks.sent == 0 || hooks.roundTrips.size() < static_cast<std::size_t>(hooks.sent)))
            verdict.warnings.push_back("注入的鼠标事件没有全部经钩子返回");
    }
    if (!results.timer) {
        verdict.failures.push_back("计时器检查未完成");
    } else {
        const TimerFacts& timer = *results.timer;
        if (timer.kind == TimerKind::none) verdict.failures.push_back("没有可用的计时器");
        // Fewer samples than waitsPerRun in either list means the measurement stopped early.
        const auto expected = static_cast<std::size_t>(timer.waitsPerRun);
        if (timer.lateness1ms.size() < expected || timer.lateness10ms.size() < expected)
            verdict.warnings.push_back("计时测量未做完");
    }
    if (!results.directory) {
        verdict.failures.push_back("运行目录检查未完成");
    } else if (!results.directory->writable) {
        verdict.failures.push_back("运行目录不可写");
    }
    if (!results.system) verdict.warnings.push_back("系统信息检查未完成");
    if (!results.dpi) verdict.warnings.push_back("DPI 检查未完成");
    return verdict;
}

int selfTestExitCode(const Verdict& verdict, bool reportWritten) {
    // A report that was not written also gives 1, even when there are no failures.
    return verdict.failures.empty() && reportWritten ? 0 : 1;
}

}  // namespace vorsk
