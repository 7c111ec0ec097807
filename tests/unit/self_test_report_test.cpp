// The self-test report and what its findings mean: the exact text of a complete report (its labels
// are read by people and tools, so they stay), the file form (byte-order mark, CRLF, one fact per
// line), every section that did not finish, and which findings fail the self-test.
#include "selftest/self_test_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/text_codec.h"
#include "selftest/self_test_verdict.h"

namespace vorsk {
namespace {

// Builds Ticks from plain integers so samples can be written as numbers; one tick is 100 ns, as 10
// ticks print as 0.001 ms.
std::vector<Ticks> ticks(std::initializer_list<std::int64_t> values) {
    std::vector<Ticks> out;
    for (const auto v : values) out.emplace_back(v);
    return out;
}

// Everything found and working, under Wine.
SelfTestResults complete() {
    // Every section is filled, so each other test changes only the field it is about and the rest
    // of the report stays as in CompleteReport.
    SelfTestResults r;
    r.programVersion = "1.1.312.0";
    r.startedAt = "2024-03-05 09:07:03";
    r.throttling = {true, 0x5};
    r.system = SystemFacts{WindowsVersion{10, 0, 19045}, "8.0", false};
    r.dpi = DpiFacts{DpiAwareness::perMonitorV2, DpiQuery::threadContext, 144};
    r.directory = DirectoryFacts{"C:\\工具\\Vorsk", true};
    // Three sent and three received; the round trips sort to 500, 1500 and 12345 ticks, giving a
    // median of 0.150 ms. With three samples P90 equals the maximum, 1.2345 ms, which rounds to
    // 1.235.
    r.hooks = HookFacts{true, true, 3, ticks({1'500, 500, 12'345})};
    // The 1 ms waits sort to 4, 2000 and 9995 ticks: the median is 0.200 ms, and P90 and maximum
    // are 0.9995 rounded to 1.000. The 10 ms waits have a median of 20 ticks, shown as 0.002.
    r.timer = TimerFacts{TimerKind::highResolution, MultimediaScheduling::obtained, 3, ticks({2'000, 9'995, 4}),
                         ticks({10, 20, 30'000})};
    // 31,234,567 ticks are 3.1234567 s, printed as 3.123.
    r.elapsed = Ticks(31'234'567);
    return r;
}

// The overall result comes from judge, so the result line agrees with the verdict the exit code is
// taken from.
std::string report(const SelfTestResults& r) { return formatSelfTestReport(r, judge(r)); }

// The report's lines without the byte-order mark and the CRLF ends.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    // Text after the last CRLF is dropped, so an unterminated last line would vanish here;
    // FileForm checks the ending separately.
    std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The value of the line with this label; "(none)" when there is no such line.
std::string valueOf(const std::string& text, const std::string& label) {
    // The first line starting with the label and ": " wins. "(none)" tells an absent line apart
    // from one whose value is empty.
    for (const auto& line : linesOf(text))
        if (line.rfind(label + ": ", 0) == 0) return line.substr(label.size() + 2);
    return "(none)";
}

std::vector<std::string> labelsOf(const std::string& text) {
    std::vector<std::string> labels;
    // A line without ": " yields its whole text as the label.
    for (const auto& line : linesOf(text)) labels.push_back(line.substr(0, line.find(": ")));
    return labels;
}

TEST(SelfTestReport, CompleteReport) {
    const std::vector<std::string> expected = {
        "程序版本: 1.1.312.0",
        "生成时间: 2024-03-05 09:07:03",
        "Windows 版本: 10.0.19045",
        "Wine 版本: 8.0",
        "管理员权限: 否",
        "DPI 感知: 每显示器 v2",
        "DPI 感知查询: GetThreadDpiAwarenessContext",
        "显示器 DPI: 144",
        "计时器: 高精度可等待计时器",
        "1 毫秒等待次数: 3",
        "1 毫秒等待唤醒延迟中位数（毫秒）: 0.200",
        "1 毫秒等待唤醒延迟 P90（毫秒）: 1.000",
        "1 毫秒等待唤醒延迟最大值（毫秒）: 1.000",
        "10 毫秒等待次数: 3",
        "10 毫秒等待唤醒延迟中位数（毫秒）: 0.002",
        "10 毫秒等待唤醒延迟 P90（毫秒）: 3.000",
        "10 毫秒等待唤醒延迟最大值（毫秒）: 3.000",
        "鼠标低级钩子: 已安装",
        "键盘低级钩子: 已安装",
        "钩子往返发送次数: 3",
        "钩子往返收到次数: 3",
        "钩子往返时间中位数（毫秒）: 0.150",
        "钩子往返时间 P90（毫秒）: 1.235",
        "钩子往返时间最大值（毫秒）: 1.235",
        "后台降速豁免: 0x5（不降速，保持计时精度）",
        "多媒体线程调度（Pro Audio）: 已获得",
        "运行目录: C:\\工具\\Vorsk",
        "运行目录可写: 是",
        "自检用时（秒）: 3.123",
        "总体结果: 通过",
    };
    // Each line is compared whole and in order, so a change to any label or number format breaks
    // this test.
    EXPECT_EQ(linesOf(report(complete())), expected);
}

// A failure log's last lines follow the overall result, each as one "失败日志" line.
TEST(SelfTestReport, EndsWithTheFailureLogsLastLines) {
    SelfTestResults withLog = complete();
    // Each log line is kept as given after its label, even when it holds colons of its own.
    withLog.failureLog = {"2026-12-13 08:21:09 skin: LoadLibraryW x: bad (193)", "2026-12-13 08:21:10 recorder: 2 events"};
    const std::vector<std::string> lines = linesOf(report(withLog));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"总体结果: 通过", "失败日志: 2026-12-13 08:21:09 skin: LoadLibraryW x: bad (193)",
                                        "失败日志: 2026-12-13 08:21:10 recorder: 2 events"}));
}

TEST(SelfTestReport, FileForm) {
    SelfTestResults odd = complete();
    odd.directory->path = "C:\\a\r\nb\nc\td";  // no Windows path holds these; the form must hold anyway
    // The literal's nine characters plus its terminating NUL make ten bytes, so the value holds a
    // newline, a DEL and a NUL.
    odd.system->wineVersion = std::string("9.0\n-rc1\x7F", 10);
    odd.hooks.reset();
    // The unchanged report and the odd one, which also has an unfinished section, must both keep
    // the file form.
    for (const SelfTestResults& r : {complete(), odd}) {
        const std::string text = report(r);
        ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "byte-order mark";
        ASSERT_GE(text.size(), 5u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line ends too";
        // Every LF must follow a CR and every CR must precede an LF, so no character from a value
        // can split or join lines.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
            }
            if (text[i] == '\r') {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
            }
        }
        // A round trip through UTF-16 and back serves as the check that the bytes are valid UTF-8.
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text) << "well-formed UTF-8";
        for (const auto& line : linesOf(text)) {
            const auto colon = line.find(": ");
            ASSERT_NE(colon, std::string::npos) << line;
            EXPECT_GT(colon, 0u) << line;
            // Each line needs a label and a non-empty value after ": ".
            EXPECT_LT(colon + 2, line.size()) << "no value: " << line;
        }
    }
    // CR, LF and tab each turn into one space, so "\r\n" gives two spaces.
    EXPECT_EQ(valueOf(report(odd), "运行目录"), "C:\\a  b c d");
    // The newline, the DEL and the NUL each become a space, which leaves two trailing spaces.
    EXPECT_EQ(valueOf(report(odd), "Wine 版本"), "9.0 -rc1  ");
}

// A probe that did not finish keeps every line of its section, saying so: the labels are the same
// whatever happened (only the Wine line is there or not).
TEST(SelfTestReport, UnfinishedSectionsKeepTheirLabels) {
    SelfTestResults none = complete();
    // All five optional sections are reset, as when every probe ran past its time limit.
    none.system.reset();
    none.dpi.reset();
    none.directory.reset();
    none.hooks.reset();
    none.timer.reset();
    const std::string text = report(none);
    std::vector<std::string> expectedLabels = labelsOf(report(complete()));
    // Without system facts the Wine line is the one label that drops out.
    std::erase(expectedLabels, "Wine 版本");
    EXPECT_EQ(labelsOf(text), expectedLabels);
    // These five lines keep their values even when every probe is unfinished, so the loop below
    // skips them.
    const std::set<std::string> alwaysKnown = {"程序版本", "生成时间", "后台降速豁免", "自检用时（秒）", "总体结果"};
    for (const auto& label : expectedLabels) {
        if (!alwaysKnown.contains(label)) {
            EXPECT_EQ(valueOf(text, label), "未完成（超过时限）") << label;
        }
    }
    // Failures come first, in the order hooks, timer, run directory. The warnings follow after
    // "另有警告：", all joined by full-width semicolons.
    EXPECT_EQ(valueOf(text, "总体结果"),
              "失败：低级钩子检查未完成；计时器检查未完成；运行目录检查未完成；另有警告：系统信息检查未完成；DPI 检查未完成");
}

TEST(SelfTestReport, ValuesOfEachFinding) {
    struct Case {
        const char* label;
        std::function<void(SelfTestResults&)> change;
        const char* value;
    };
    // An unset Windows version or elevation, or a display DPI of 0, prints "未知". An absent Wine
    // version removes its line ("(none)"), while an empty one keeps the line with an empty value.
    // Only some throttling values get a note, and others print as bare uppercase hex. 149,999,999
    // ticks are 14.9999999 s, which round to 15.000.
    const Case cases[] = {
        {"程序版本", [](SelfTestResults& r) { r.programVersion.clear(); }, "未知"},
        {"生成时间", [](SelfTestResults& r) { r.startedAt.clear(); }, "未知"},
        {"Windows 版本", [](SelfTestResults& r) { r.system->version.reset(); }, "未知"},
        {"Windows 版本", [](SelfTestResults& r) { r.system->version = WindowsVersion{6, 1, 7601}; }, "6.1.7601"},
        {"Wine 版本", [](SelfTestResults& r) { r.system->wineVersion.reset(); }, "(none)"},
        {"Wine 版本", [](SelfTestResults& r) { r.system->wineVersion = ""; }, ""},
        {"管理员权限", [](SelfTestResults& r) { r.system->elevated = true; }, "是"},
        {"管理员权限", [](SelfTestResults& r) { r.system->elevated.reset(); }, "未知"},
        {"DPI 感知", [](SelfTestResults& r) { r.dpi->awareness = DpiAwareness::unaware; }, "不感知"},
        {"DPI 感知", [](SelfTestResults& r) { r.dpi->awareness = DpiAwareness::system; }, "系统"},
        {"DPI 感知", [](SelfTestResults& r) { r.dpi->awareness = DpiAwareness::perMonitor; }, "每显示器"},
        {"DPI 感知", [](SelfTestResults& r) { r.dpi->awareness = DpiAwareness::unknown; }, "未知"},
        {"DPI 感知查询", [](SelfTestResults& r) { r.dpi->query = DpiQuery::processAwareness; }, "GetProcessDpiAwareness"},
        {"DPI 感知查询", [](SelfTestResults& r) { r.dpi->query = DpiQuery::processDpiAware; }, "IsProcessDPIAware"},
        {"DPI 感知查询", [](SelfTestResults& r) { r.dpi->query = DpiQuery::none; }, "无"},
        {"显示器 DPI", [](SelfTestResults& r) { r.dpi->displayDpi = 0; }, "未知"},
        {"计时器", [](SelfTestResults& r) { r.timer->kind = TimerKind::standard; }, "标准可等待计时器（系统时钟周期 1 毫秒）"},
        {"计时器", [](SelfTestResults& r) { r.timer->kind = TimerKind::none; }, "无（10 毫秒分段等待）"},
        {"1 毫秒等待次数", [](SelfTestResults& r) { r.timer->lateness1ms.clear(); }, "0"},
        {"1 毫秒等待唤醒延迟中位数（毫秒）", [](SelfTestResults& r) { r.timer->lateness1ms.clear(); }, "无数据"},
        {"10 毫秒等待唤醒延迟最大值（毫秒）", [](SelfTestResults& r) { r.timer->lateness10ms.clear(); }, "无数据"},
        {"鼠标低级钩子", [](SelfTestResults& r) { r.hooks->mouseInstalled = false; }, "未安装"},
        {"键盘低级钩子", [](SelfTestResults& r) { r.hooks->keyboardInstalled = false; }, "未安装"},
        {"钩子往返收到次数", [](SelfTestResults& r) { r.hooks->roundTrips.pop_back(); }, "2"},
        {"钩子往返时间 P90（毫秒）", [](SelfTestResults& r) { r.hooks->roundTrips.clear(); }, "无数据"},
        {"后台降速豁免", [](SelfTestResults& r) { r.throttling = {false, 0}; }, "函数不存在"},
        {"后台降速豁免", [](SelfTestResults& r) { r.throttling = {true, 0}; }, "0x0（被拒绝）"},
        {"后台降速豁免", [](SelfTestResults& r) { r.throttling = {true, 0x1}; }, "0x1（不降速）"},
        {"后台降速豁免", [](SelfTestResults& r) { r.throttling = {true, 0xC}; }, "0xC"},
        {"多媒体线程调度（Pro Audio）", [](SelfTestResults& r) { r.timer->multimedia = MultimediaScheduling::refused; }, "被拒绝"},
        {"多媒体线程调度（Pro Audio）", [](SelfTestResults& r) { r.timer->multimedia = MultimediaScheduling::missing; }, "函数不存在"},
        {"运行目录可写", [](SelfTestResults& r) { r.directory->writable = false; }, "否"},
        {"自检用时（秒）", [](SelfTestResults& r) { r.elapsed = Ticks(149'999'999); }, "15.000"},
        {"总体结果", [](SelfTestResults& r) { r.hooks->roundTrips.clear(); }, "通过，有警告：注入的鼠标事件没有全部经钩子返回"},
        {"总体结果", [](SelfTestResults& r) { r.directory->writable = false; r.dpi.reset(); },
         "失败：运行目录不可写；另有警告：DPI 检查未完成"},
    };
    for (const auto& c : cases) {
        // Each case starts afresh from complete(), so changes never carry over from one case to
        // the next.
        SelfTestResults r = complete();
        c.change(r);
        EXPECT_EQ(valueOf(report(r), c.label), c.value) << c.label;
    }
}

TEST(SelfTestReport, MillisecondsWithThreeDecimals) {
    struct Case {
        std::int64_t ticks;
        const char* text;
    };
    // Values round to the nearest thousandth of a millisecond, halves away from zero: 5 ticks give
    // 0.001 and -15 give -0.002, while -4 gives 0.000 with no sign. INT64_MAX ticks are
    // 922337203685477.5807 ms and INT64_MIN ticks are -922337203685477.5808 ms; both must round to
    // .581 at the very ends of the range.
    const Case cases[] = {
        {0, "0.000"},
        {4, "0.000"},          // 0.4 µs
        {5, "0.001"},          // 0.5 µs rounds up
        {10, "0.001"},
        {9'995, "1.000"},      // 999.5 µs
        {12'345'670, "1234.567"},
        {-15, "-0.002"},
        {-4, "0.000"},         // no "-0.000"
        {INT64_MAX, "922337203685477.581"},
        {INT64_MIN, "-922337203685477.581"},
    };
    for (const auto& c : cases) EXPECT_EQ(millisecondsText(Ticks(c.ticks)), c.text) << c.ticks;
}

// Exit 1 exactly when recording, timing or saving cannot work, or the report is not there.
TEST(SelfTestVerdict, EssentialFailuresAndWarnings) {
    struct Case {
        const char* what;
        std::function<void(SelfTestResults&)> change;
        // Listed in the order judge gives them; each vector is compared whole.
        std::vector<std::string> failures;
        std::vector<std::string> warnings;
    };
    const auto same = [](SelfTestResults&) {};
    // Hook, timer and run directory problems fail the self-test. A lost or unsent round trip, a
    // short measurement series, and unfinished system or DPI probes only warn. A standard timer is
    // neither.
    const Case cases[] = {
        {"all well", same, {}, {}},
        {"no mouse hook", [](SelfTestResults& r) { r.hooks = HookFacts{false, true, 0, {}}; }, {"鼠标低级钩子无法安装"}, {}},
        {"no keyboard hook", [](SelfTestResults& r) { r.hooks->keyboardInstalled = false; }, {"键盘低级钩子无法安装"}, {}},
        {"no hook at all", [](SelfTestResults& r) { r.hooks = HookFacts{}; },
         {"鼠标低级钩子无法安装", "键盘低级钩子无法安装"}, {}},
        {"hook probe unfinished", [](SelfTestResults& r) { r.hooks.reset(); }, {"低级钩子检查未完成"}, {}},
        {"a move lost", [](SelfTestResults& r) { r.hooks->roundTrips.pop_back(); }, {},
         {"注入的鼠标事件没有全部经钩子返回"}},
        {"no move could be sent", [](SelfTestResults& r) { r.hooks = HookFacts{true, true, 0, {}}; }, {},
         {"注入的鼠标事件没有全部经钩子返回"}},
        {"the sliced fallback", [](SelfTestResults& r) { r.timer->kind = TimerKind::none; }, {"没有可用的计时器"}, {}},
        {"a standard timer is enough", [](SelfTestResults& r) { r.timer->kind = TimerKind::standard; }, {}, {}},
        {"timer probe unfinished", [](SelfTestResults& r) { r.timer.reset(); }, {"计时器检查未完成"}, {}},
        {"measurements cut short", [](SelfTestResults& r) { r.timer->lateness10ms.pop_back(); }, {}, {"计时测量未做完"}},
        {"run directory read-only", [](SelfTestResults& r) { r.directory->writable = false; }, {"运行目录不可写"}, {}},
        {"run directory probe unfinished", [](SelfTestResults& r) { r.directory.reset(); }, {"运行目录检查未完成"}, {}},
        {"system facts unfinished", [](SelfTestResults& r) { r.system.reset(); }, {}, {"系统信息检查未完成"}},
        {"DPI unfinished", [](SelfTestResults& r) { r.dpi.reset(); }, {}, {"DPI 检查未完成"}},
        {"refusals of the background requests are no failure",
         [](SelfTestResults& r) {
             // A missing throttling function, missing multimedia scheduling, unknown elevation and
             // unknown DPI awareness add neither a failure nor a warning.
             r.throttling = {false, 0};
             r.timer->multimedia = MultimediaScheduling::missing;
             r.system->elevated.reset();
             r.dpi->awareness = DpiAwareness::unknown;
         },
         {}, {}},
    };
    for (const auto& c : cases) {
        SelfTestResults r = complete();
        c.change(r);
        const Verdict verdict = judge(r);
        EXPECT_EQ(verdict.failures, c.failures) << c.what;
        EXPECT_EQ(verdict.warnings, c.warnings) << c.what;
        // With the report written, the exit code is 1 exactly when a failure exists; without the
        // report it is 1 even when all is well.
        EXPECT_EQ(selfTestExitCode(verdict, true), c.failures.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(selfTestExitCode(verdict, false), 1) << c.what << ", report not written";
    }
}

}  // namespace
}  // namespace vorsk
