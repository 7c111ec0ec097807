/*
 * Turns the self-test's findings and verdict into the report's text. formatSelfTestReport walks
 * the sections in a fixed order and hands each fact to a ReportText, which builds one "label:
 * value" line per fact after a byte-order mark. A section held as an empty optional prints the
 * not-finished text instead of its value. Delay lists are reduced by summarize to median, 90th
 * percentile and largest. Small helpers map enums, masks and the verdict to fixed texts, and
 * fixedText prints durations as three-decimal fixed point using only integer arithmetic.
 */
#include "selftest/self_test_report.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "selftest/latency_summary.h"

namespace vorsk {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNotFinished = "未完成（超过时限）";
constexpr std::string_view kNoData = "无数据";

// `duration` in units of `unit` ticks with three decimals, rounded half away from zero.
std::string fixedText(Ticks duration, std::int64_t unit) {
    const std::int64_t ticks = duration.count();
    // The magnitude is taken in unsigned arithmetic so that even the most negative tick count
    // negates without overflow. The sign is put back only when the rounded value is nonzero, so a
    // tiny negative duration prints as 0.000, not -0.000.
    const std::uint64_t magnitude = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    // This is the number of ticks in one thousandth of `unit`; it must not be zero, so `unit` has
    // to be at least 1000 ticks.
    const std::uint64_t thousandth = static_cast<std::uint64_t>(unit) / 1000;
    // Rounds half away from zero on the magnitude. With thousandth = 10, a magnitude of 12345 is
    // 1234 remainder 5; since 5 * 2 >= 10 it rounds up to 1235, which prints below as 1.235.
    const std::uint64_t rounded = magnitude / thousandth + (magnitude % thousandth * 2 >= thousandth ? 1 : 0);
    char text[32];
    // The value splits into whole units (rounded / 1000) and a zero-padded three-digit fraction.
    // Thirty-two bytes hold a sign, twenty digits, the point, three decimals and the terminator.
    std::snprintf(text, sizeof text, "%s%llu.%03llu", ticks < 0 && rounded > 0 ? "-" : "",
                  static_cast<unsigned long long>(rounded / 1000), static_cast<unsigned long long>(rounded % 1000));
    return text;
}

std::string hexText(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

const char* yesNo(bool value) { return value ? "是" : "否"; }
const char* installedText(bool value) { return value ? "已安装" : "未安装"; }

// In these mappings only the last enumerator breaks out to the text after the switch, so a value
// outside the enum prints that text too.
const char* awarenessText(DpiAwareness awareness) {
    switch (awareness) {
        case DpiAwareness::unaware: return "不感知";
        case DpiAwareness::system: return "系统";
        case DpiAwareness::perMonitor: return "每显示器";
        case DpiAwareness::perMonitorV2: return "每显示器 v2";
        case DpiAwareness::unknown: break;
    }
    return "未知";
}

const char* dpiQueryText(DpiQuery query) {
    switch (query) {
        case DpiQuery::threadContext: return "GetThreadDpiAwarenessContext";
        case DpiQuery::processAwareness: return "GetProcessDpiAwareness";
        case DpiQuery::processDpiAware: return "IsProcessDPIAware";
        case DpiQuery::none: break;
    }
    return "无";
}

const char* timerText(TimerKind kind) {
    switch (kind) {
        case TimerKind::highResolution: return "高精度可等待计时器";
        case TimerKind::standard: return "标准可等待计时器（系统时钟周期 1 毫秒）";
        case TimerKind::none: break;
    }
    return "无（10 毫秒分段等待）";
}

const char* multimediaText(MultimediaScheduling multimedia) {
    switch (multimedia) {
        case MultimediaScheduling::obtained: return "已获得";
        case MultimediaScheduling::refused: return "被拒绝";
        case MultimediaScheduling::missing: break;
    }
    return "函数不存在";
}

// The mask is compared as a whole. Only exactly 0x1 or exactly 0x5 gets an explanation, and 0 is
// shown as refused; any other combination is printed as bare hex.
std::string throttlingText(const ThrottlingFacts& throttling) {
    if (!throttling.available) return "函数不存在";
    constexpr std::uint32_t kSpeed = 0x1, kTimerResolution = 0x4;
    const std::string mask = hexText(throttling.mask);
    if (throttling.mask == 0) return mask + "（被拒绝）";
    if (throttling.mask == (kSpeed | kTimerResolution)) return mask + "（不降速，保持计时精度）";
    if (throttling.mask == kSpeed) return mask + "（不降速）";
    return mask;
}

std::string versionText(const std::optional<WindowsVersion>& v) {
    if (!v) return "未知";
    return std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->build);
}

// Items are separated by a full-width semicolon with none before the first; an empty list gives an
// empty string.
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : "；") + item;
    return text;
}

// Failures set the headline and any warnings are appended to it; with no failures, warnings turn a
// plain pass into a pass with warnings.
std::string verdictText(const Verdict& verdict) {
    if (!verdict.failures.empty()) {
        std::string text = "失败：" + joined(verdict.failures);
        if (!verdict.warnings.empty()) text += "；另有警告：" + joined(verdict.warnings);
        return text;
    }
    if (!verdict.warnings.empty()) return "通过，有警告：" + joined(verdict.warnings);
    return "通过";
}

class ReportText {
public:
    ReportText() : text_(kByteOrderMark) {}

    // A control character in a value would break the one-line-per-fact form: each becomes a space.
    void line(std::string_view label, std::string_view value) {
        text_ += label;
        text_ += ": ";
        // Only C0 control bytes and DEL are replaced. Bytes of 0x80 and above pass unchanged, so
        // multi-byte UTF-8 in a value stays intact.
        for (const char c : value) text_ += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
        text_ += "\r\n";
    }
    // The line of a section: its value from the facts, or that the probe did not finish.
    template <class Facts, class Value>
    void line(std::string_view label, const std::optional<Facts>& facts, Value value) {
        // `value` is called only when the section exists. Its result goes through std::string, so
        // a lambda may return either const char* or std::string.
        line(label, facts ? std::string(value(*facts)) : std::string(kNotFinished));
    }
    // Median, 90th percentile and largest of the samples a section's facts hold.
    template <class Facts, class Samples>
    void latencies(std::string_view prefix, const std::optional<Facts>& facts, Samples samples) {
        // An empty sample list makes summarize return none, which prints as no data, a different
        // text from an unfinished section.
        const auto summary = facts ? summarize(samples(*facts)) : std::nullopt;
        // `field` points at one LatencySummary member, so one lambda serves all three figures.
        const auto figure = [&](Ticks LatencySummary::*field) {
            if (!facts) return std::string(kNotFinished);
            return summary ? millisecondsText((*summary).*field) : std::string(kNoData);
        };
        const std::string p(prefix);
        line(p + "中位数（毫秒）", figure(&LatencySummary::median));
        line(p + " P90（毫秒）", figure(&LatencySummary::p90));
        line(p + "最大值（毫秒）", figure(&LatencySummary::max));
    }
    // Moves the text out, leaving the object empty, so this is the last call made on it.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

}  // namespace

// One millisecond is kTicksPerSecond / 1000 ticks, so fixedText's thousandth here is one
// microsecond.
std::string millisecondsText(Ticks duration) { return fixedText(duration, kTicksPerSecond / 1000); }

std::string formatSelfTestReport(const SelfTestResults& r, const Verdict& verdict) {
    ReportText report;
    report.line("程序版本", r.programVersion.empty() ? "未知" : r.programVersion);
    report.line("生成时间", r.startedAt.empty() ? "未知" : r.startedAt);

    report.line("Windows 版本", r.system, [](const SystemFacts& s) { return versionText(s.version); });
    // Written only when the system section finished and a Wine version was recorded; otherwise the
    // line is left out rather than marked unfinished.
    if (r.system && r.system->wineVersion) report.line("Wine 版本", *r.system->wineVersion);
    // Unknown here means the token could not be read, which is distinct from the whole section
    // being unfinished.
    report.line("管理员权限", r.system, [](const SystemFacts& s) { return s.elevated ? yesNo(*s.elevated) : "未知"; });

    report.line("DPI 感知", r.dpi, [](const DpiFacts& d) { return awarenessText(d.awareness); });
    report.line("DPI 感知查询", r.dpi, [](const DpiFacts& d) { return dpiQueryText(d.query); });
    report.line("显示器 DPI", r.dpi,
                [](const DpiFacts& d) { return d.displayDpi ? std::to_string(d.displayDpi) : std::string("未知"); });

    report.line("计时器", r.timer, [](const TimerFacts& t) { return timerText(t.kind); });
    report.line("1 毫秒等待次数", r.timer, [](const TimerFacts& t) { return std::to_string(t.lateness1ms.size()); });
    report.latencies("1 毫秒等待唤醒延迟", r.timer, [](const TimerFacts& t) { return std::span(t.lateness1ms); });
    report.line("10 毫秒等待次数", r.timer, [](const TimerFacts& t) { return std::to_string(t.lateness10ms.size()); });
    report.latencies("10 毫秒等待唤醒延迟", r.timer, [](const TimerFacts& t) { return std::span(t.lateness10ms); });

    report.line("鼠标低级钩子", r.hooks, [](const HookFacts& h) { return installedText(h.mouseInstalled); });
    report.line("键盘低级钩子", r.hooks, [](const HookFacts& h) { return installedText(h.keyboardInstalled); });
    report.line("钩子往返发送次数", r.hooks, [](const HookFacts& h) { return std::to_string(h.sent); });
    report.line("钩子往返收到次数", r.hooks, [](const HookFacts& h) { return std::to_string(h.roundTrips.size()); });
    report.latencies("钩子往返时间", r.hooks, [](const HookFacts& h) { return std::span(h.roundTrips); });

    // Throttling is a plain value, not an optional, so this line always has a value and is never
    // marked unfinished.
    report.line("后台降速豁免", throttlingText(r.throttling));
    // This fact belongs to the timer section, so it reads unfinished whenever the timer probe did
    // not finish.
    report.line("多媒体线程调度（Pro Audio）", r.timer, [](const TimerFacts& t) { return multimediaText(t.multimedia); });

    report.line("运行目录", r.directory, [](const DirectoryFacts& d) { return d.path; });
    report.line("运行目录可写", r.directory, [](const DirectoryFacts& d) { return yesNo(d.writable); });

    // The elapsed time is printed in seconds with three decimals by passing a whole second as the
    // unit.
    report.line("自检用时（秒）", fixedText(r.elapsed, kTicksPerSecond));
    report.line("总体结果", verdictText(verdict));
    // One line per failure log entry, after the overall result and in the order held; there are
    // none when there is no log.
    for (const std::string& line : r.failureLog) report.line("失败日志", line);
    return report.take();
}

}  // namespace vorsk
