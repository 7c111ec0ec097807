// "Vorsk.exe /selftest" as a user runs it: no main window, exit code 0, and the report beside the
// executable in its file form with every label and a value of the right form. The figures depend
// on the machine and are not checked.
#include <dirent.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using namespace e2e;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> entriesOf(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        closedir(d);
    }
    return names;
}

// Each label in the report's order with the form of its value.
const std::string kMs = R"(\d+\.\d{3})";
const std::vector<std::pair<std::string, std::string>> kLines = {
    {"程序版本", R"(\d+\.\d+\.\d+\.\d+)"},
    {"生成时间", R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"},
    {"Windows 版本", R"(\d+\.\d+\.\d+)"},
    {"Wine 版本", R"(\d+\.\d+.*)"},  // this machine runs it under Wine
    {"管理员权限", "是|否|未知"},
    {"DPI 感知", "不感知|系统|每显示器|每显示器 v2|未知"},
    {"DPI 感知查询", "GetThreadDpiAwarenessContext|GetProcessDpiAwareness|IsProcessDPIAware|无"},
    {"显示器 DPI", R"(\d+)"},
    {"计时器", "高精度可等待计时器|标准可等待计时器（系统时钟周期 1 毫秒）|无（10 毫秒分段等待）"},
    {"1 毫秒等待次数", R"(\d+)"},
    {"1 毫秒等待唤醒延迟中位数（毫秒）", kMs},
    {"1 毫秒等待唤醒延迟 P90（毫秒）", kMs},
    {"1 毫秒等待唤醒延迟最大值（毫秒）", kMs},
    {"10 毫秒等待次数", R"(\d+)"},
    {"10 毫秒等待唤醒延迟中位数（毫秒）", kMs},
    {"10 毫秒等待唤醒延迟 P90（毫秒）", kMs},
    {"10 毫秒等待唤醒延迟最大值（毫秒）", kMs},
    {"鼠标低级钩子", "已安装|未安装"},
    {"键盘低级钩子", "已安装|未安装"},
    {"钩子往返发送次数", R"(\d+)"},
    {"钩子往返收到次数", R"(\d+)"},
    {"钩子往返时间中位数（毫秒）", kMs},
    {"钩子往返时间 P90（毫秒）", kMs},
    {"钩子往返时间最大值（毫秒）", kMs},
    {"后台降速豁免", "0x[0-9A-F]+(（.+）)?|函数不存在"},
    {"多媒体线程调度（Pro Audio）", "已获得|被拒绝|函数不存在"},
    {"运行目录", R"([A-Z]:\\.+)"},
    {"运行目录可写", "是|否"},
    {"自检用时（秒）", R"(\d+\.\d{3})"},
    {"总体结果", "通过.*|失败：.+"},
};

TEST(SelfTestRun, WritesItsReportWithoutAWindowAndExitsZero) {
    Session s;
    ASSERT_TRUE(s.launchVorsk({"/selftest"}));
    // Until it ends, no main window is made, not even a hidden one.
    bool windowSeen = false;
    std::optional<int> code;
    waitUntil([&] {
        windowSeen = windowSeen || !s.inspect().empty();
        code = s.waitForVorskExit(0ms);
        return code.has_value();
    }, 120s);  // a bound on a hang only: the self-test ends itself within 15 s (checked below)
    EXPECT_FALSE(windowSeen);
    ASSERT_EQ(code, std::optional<int>(0));

    EXPECT_EQ(entriesOf(s.runDir()), (std::set<std::string>{"Vorsk.exe", "自检报告.txt"}))
        << "the self-test leaves nothing but its report, and makes no storage";
    const std::string text = readBytes(s.runDir() + "/自检报告.txt");
    ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 byte-order mark";
    ASSERT_GE(text.size(), 5u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    std::vector<std::string> lines;
    for (std::size_t start = 3, end; start < text.size(); start = end + 2) {
        end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "a line without CRLF";
        lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(lines.back().find('\n'), std::string::npos) << "a bare LF in: " << lines.back();
        EXPECT_EQ(lines.back().find('\r'), std::string::npos) << "a bare CR in: " << lines.back();
    }
    ASSERT_EQ(lines.size(), kLines.size()) << text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [label, form] = kLines[i];
        ASSERT_EQ(lines[i].rfind(label + ": ", 0), 0u) << "line " << i + 1 << " should be " << label << ": " << lines[i];
        const std::string value = lines[i].substr(label.size() + 2);
        EXPECT_TRUE(std::regex_match(value, std::regex(form))) << label << ": \"" << value << "\"";
    }
    // Its own time limit: the probes are cut off before 15 s whatever the machine does.
    const std::string elapsed = lines[lines.size() - 2].substr(std::string("自检用时（秒）: ").size());
    EXPECT_LE(std::stod(elapsed), 15.0);
}

TEST(SelfTestRun, OtherArgumentsStartTheMainWindow) {
    Session s;
    ASSERT_TRUE(s.launchVorsk({"/play", "名称", "/count", "2"}));
    EXPECT_TRUE(waitUntil([&] { return !s.inspect().empty(); }, 30s));
    EXPECT_EQ(entriesOf(s.runDir()).count("自检报告.txt"), 0u);
    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
}

}  // namespace
