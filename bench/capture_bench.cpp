// The hook procedures' own work: building one RecordedEvent from hook data, stamping its wait from
// a counter reading and appending it to the event list, as EventCapture does it for every event
// the low-level hooks see. The limit is 200 ns per event at the median.
//
//   capture_bench [EVENTS] [RUNS]
//
// Events are timed in batches of 1,000 (a single call is shorter than the clock's own cost); each
// batch's time divided by 1,000 is one sample. The list starts with the recorder's reserve and
// grows past it, so the samples include the occasional growth. Beside it, the same loop with a
// bare push_back of a ready event and the same counter reading: the floor the capture path
// cannot go below.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "recorder/event_capture.h"
#include "quantile.h"

namespace {

using namespace vorsk;
using Clock = std::chrono::steady_clock;
constexpr int kBatch = 1000;
constexpr double kLimitNs = 200.0;

std::int64_t counterNow() { return Clock::now().time_since_epoch().count(); }

struct Spread {
    double median, p90, p99, max;
};

Spread spreadOf(const std::vector<double>& v) {
    using bench::quantile;
    return {quantile(v, 0.5), quantile(v, 0.9), quantile(v, 0.99), quantile(v, 1.0)};
}

template <class Body>
std::vector<double> sampleNs(std::size_t events, Body body) {
    std::vector<double> samples;
    samples.reserve(events / kBatch);
    for (std::size_t done = 0; done + kBatch <= events; done += kBatch) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) body(done + static_cast<std::size_t>(i));
        samples.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kBatch);
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t events = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    using Period = Clock::period;
    const std::int64_t ticksPerSecond = Period::den / Period::num;

    std::vector<double> capture, floor;
    std::size_t dropped = 0;
    for (int run = 0; run < runs; ++run) {
        EventList list;
        EventCapture c(list, ticksPerSecond, counterNow());
        const auto s = sampleNs(events, [&](std::size_t i) {
            if (i % 4 == 0) {
                c.keyboard(256 + static_cast<std::int32_t>(i & 1), 65 + static_cast<std::uint32_t>(i % 26), counterNow());
            } else {
                const auto x = static_cast<std::int32_t>(i % 1920);
                c.mouse(i % 8 == 1 ? 522 : 512, x, x / 2, i % 8 == 1 ? 0xFF880000u : 0u, counterNow());
            }
        });
        capture.insert(capture.end(), s.begin(), s.end());
        dropped += c.dropped();
        if (list.size() != events) std::printf("lost events: %zu of %zu\n", events - list.size(), events);

        EventList bare;
        bare.reserve(EventCapture::kReserveAhead);
        const RecordedEvent ready{0, 1, 512, 1, 2, 0, 0, 0, 0};
        const auto f = sampleNs(events, [&](std::size_t) {
            RecordedEvent e = ready;
            e.waitMs = static_cast<std::int32_t>(counterNow() & 0xFF);
            bare.push_back(e);
        });
        floor.insert(floor.end(), f.begin(), f.end());
    }
    const Spread cs = spreadOf(capture);
    const Spread fs = spreadOf(floor);
    std::printf("%zu events x %d runs, batches of %d; per event in ns\n", events, runs, kBatch);
    std::printf("capture path   median %6.1f  p90 %6.1f  p99 %6.1f  max %8.1f\n", cs.median, cs.p90, cs.p99, cs.max);
    std::printf("bare append    median %6.1f  p90 %6.1f  p99 %6.1f  max %8.1f\n", fs.median, fs.p90, fs.p99, fs.max);
    std::printf("capture median / limit %.0f ns = %.2f  %s   (dropped %zu)\n", kLimitNs, cs.median / kLimitNs,
                cs.median <= kLimitNs ? "ok" : "OVER", dropped);
    return cs.median <= kLimitNs ? 0 : 1;
}
