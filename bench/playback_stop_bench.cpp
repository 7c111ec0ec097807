// Stop latency as a user meets it: the real Vorsk.exe replays a recording endlessly under Xvfb;
// F4 is struck with xdotool; the outside probe's low-level hooks stamp the F4 key-down and every
// replayed key. Latency = from the F4 key-down to the last replayed event the probe sees after it
// (the release of a held key included). In the same run: the gap between replayed events while
// the replay runs, the pace a stop can at best be caught in.
//
// Usage: VORSK_WIN_BUILD=build/win64 playback_stop_bench [STOPS]     (default 20)
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "recordings/recording_files.h"
#include "shell/control_ids.h"
#include "quantile.h"

namespace {

using vorsk::bench::quantile;

using namespace e2e;
using namespace vorsk;

struct HookLine {
    long long us;
    std::string name;
    long long data;
    bool injected;
};

std::vector<HookLine> hookLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<HookLine> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        long long us = 0, data = 0, x = 0, y = 0, flags = 0;
        std::string kind, name;
        if (f >> us >> kind >> name >> data >> x >> y >> flags && kind == "hook" && name.find("KEY") != std::string::npos)
            out.push_back({us, name, data, (flags & 0x10) != 0});
    }
    return out;
}

std::string caption(Session& s) {
    const auto c = s.control(kIdPlaybackToggle);
    return c ? c->text : "";
}

}  // namespace

int main(int argc, char** argv) {
    const int stops = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    Session s;
    const std::string config = s.runDir() + "/config";
    mkdir(config.c_str(), 0755);
    // F13 held for 3 ms, then 3 ms apart.
    const std::vector<RecordedEvent> events{{0, 2, 256, 0, 0, 0, 124, 3, 0}, {0, 2, 257, 0, 0, 0, 124, 3, 0}};
    if (!createEmptyIndex(s.runDir() + "/luzhi.edb").ok() ||
        !addIndexRow(s.runDir() + "/luzhi.edb", IndexRow{1709600823, "stop", "1秒", "2024-03-05 09:07:03"}).ok() ||
        !saveRecording(config + "/stop.EDB", events).ok())
        return 2;
    if (!s.startVorsk()) return 2;
    s.startProgram(s.winBuildFile("bench/vorsk_probe.exe"), {"probe.log", "--hook", "--rect", "600", "500", "200", "150"});
    const std::string log = s.runDir() + "/probe.log";
    if (!waitUntil([&] { return std::ifstream(log).peek() != EOF; })) return 3;
    s.clickControl(kIdModeRecordReplay);
    s.clickControl(kIdEndlessLoop);
    std::optional<std::vector<ListRow>> rows;
    if (!waitUntil([&] { return (rows = s.listRows(kIdRecordingList)) && !rows->empty(); })) return 4;
    s.click(rows->front().centerX(), rows->front().centerY());

    std::mt19937 rng(7);
    std::uniform_int_distribution<int> runFor(150, 400);
    for (int i = 0; i < stops; ++i) {
        s.key("F4");
        if (!waitUntil([&] { return caption(s) == "停止回放（F4键）"; })) return 5;
        std::this_thread::sleep_for(std::chrono::milliseconds(runFor(rng)));
        s.key("F4");
        if (!waitUntil([&] { return caption(s) == "开始回放（F4键）"; })) return 6;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const std::vector<HookLine> lines = hookLines(log);
    // Every second F4 key-down (not injected) is a stop.
    std::vector<long long> f4;
    for (const auto& l : lines)
        if (!l.injected && l.name == "KEYDOWN" && l.data == 115) f4.push_back(l.us);
    std::vector<double> latency, gaps;
    long long previous = -1;
    for (const auto& l : lines) {
        if (!l.injected) continue;
        if (previous >= 0 && l.us - previous < 100000) gaps.push_back((l.us - previous) / 1000.0);
        previous = l.us;
    }
    for (std::size_t i = 1; i < f4.size(); i += 2) {
        const long long from = f4[i];
        const long long to = i + 1 < f4.size() ? f4[i + 1] : LLONG_MAX;
        long long last = from;
        for (const auto& l : lines)
            if (l.injected && l.us >= from && l.us < to) last = std::max(last, l.us);
        latency.push_back((last - from) / 1000.0);
    }
    std::printf("replay    gap between replayed events: median %.3f ms  p90 %.3f ms\n", quantile(gaps, 0.5),
                quantile(gaps, 0.9));
    std::printf("stop      %zu F4 stops: F4 key-down to last replayed event median %.3f ms (limit 5)  p90 %.3f ms  "
                "max %.3f ms\n",
                latency.size(), quantile(latency, 0.5), quantile(latency, 0.9), quantile(latency, 1.0));
    return quantile(latency, 0.5) <= 5.0 ? 0 : 1;
}
