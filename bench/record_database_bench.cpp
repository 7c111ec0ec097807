// Saving and loading a recording of 1,000,000 events through the callers' patterns, against writing
// and reading the same amount of raw bytes in the same run.
//
//   record_database_bench [DIR] [EVENTS] [RUNS]
//
// Saving: the recorder's pattern (create, open, add blank record and nine writes per event, close).
// Loading: the player's pattern (open; read the nine fields, append, skip; close), as loadRecording
// does it for every reader.
// Raw: records x the sum of the field widths of the field list (9 x 20 = 180 bytes per record) in
// one write, flushed and put in place the same way close does it; then read back with one read.
// A second raw figure uses the bytes the database file actually holds. Each figure is the median
// of RUNS runs.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/file_store.h"
#include "storage/record_database.h"
#include "recordings/recording_files.h"

namespace {

using namespace vorsk;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

EventList makeEvents(std::size_t n) {
    EventList events;
    events.reserve(n);
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (std::size_t i = 0; i < n; ++i) {
        const bool mouse = next() % 4 != 0;
        RecordedEvent e;
        e.source = mouse ? 1 : 2;
        e.eventType = mouse ? 512 + static_cast<std::int32_t>(next() % 11) : 256 + static_cast<std::int32_t>(next() % 2);
        e.x = mouse ? static_cast<std::int32_t>(next() % 3840) : 0;
        e.y = mouse ? static_cast<std::int32_t>(next() % 2160) : 0;
        e.scrollDistance = e.eventType == 522 ? 120 : 0;
        e.keyCode = mouse ? 0 : static_cast<std::int32_t>(next() % 255);
        e.waitMs = static_cast<std::int32_t>(next() % 50);
        e.mouseData = e.eventType == 522 ? 120 << 16 : 0;
        events.push_back(e);
    }
    return events;
}

// The recorder's pattern.
double timeSave(const std::string& path, const EventList& events) {
    const auto start = Clock::now();
    if (!RecordDatabase::create(path, kRecordingSchema).ok()) std::exit(1);
    RecordDatabase db;
    if (!db.open(path).ok()) std::exit(1);
    std::int64_t id = 0;
    for (const RecordedEvent& e : events) {
        if (!db.addBlankRecord()) continue;
        db.writeInteger(field::id, ++id);
        db.writeInteger(field::source, e.source);
        db.writeInteger(field::eventType, e.eventType);
        db.writeInteger(field::x, e.x);
        db.writeInteger(field::y, e.y);
        db.writeInteger(field::scrollDistance, e.scrollDistance);
        db.writeInteger(field::keyCode, e.keyCode);
        db.writeInteger(field::waitMs, e.waitMs);
        db.writeInteger(field::mouseData, e.mouseData);
    }
    if (!db.close().ok()) std::exit(1);
    return secondsSince(start);
}

// The player's pattern, through the one loader.
double timeLoad(const std::string& path, std::size_t expected) {
    const auto start = Clock::now();
    EventList events;
    if (!loadRecording(path, events).ok()) std::exit(1);
    const double t = secondsSince(start);
    if (events.size() != expected) std::exit(1);
    return t;
}

double timeRawWrite(const std::string& path, std::size_t bytes) {
    const auto start = Clock::now();
    std::string buffer(bytes, '\x5A');
    const std::array<std::string_view, 1> parts{buffer};
    FileLock none;
    if (!replaceFile(path, parts, none).ok()) std::exit(1);
    return secondsSince(start);
}

double timeRawRead(const std::string& path, std::size_t expected) {
    const auto start = Clock::now();
    FileLock lock;
    std::string bytes;
    if (!lockFile(path, lock).ok()) std::exit(1);
    if (!readLockedFile(lock, std::size_t{1} << 31, bytes).ok()) std::exit(1);
    const double t = secondsSince(start);
    if (bytes.size() != expected) std::exit(1);
    return t;
}

double timeIndexRead(const std::string& path) {
    const auto start = Clock::now();
    std::vector<IndexRow> rows;
    if (!readIndexRows(path, rows).ok()) std::exit(1);
    const double t = secondsSince(start);
    if (rows.size() != 10000) std::exit(1);
    return t;
}

void line(const char* what, double t, double base, const char* baseName) {
    std::printf("%-34s %8.1f ms   %-18s %8.1f ms   ratio %5.2f   limit 1.50  %s\n", what, t * 1000, baseName,
                base * 1000, t / base, t / base <= 1.5 ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    const std::size_t n = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const std::string dbPath = dir + "/bench-recording.EDB";
    const std::string rawPath = dir + "/bench-raw.bin";
    const std::string rawSamePath = dir + "/bench-raw-same.bin";

    std::size_t widths = 0;
    for (const auto& f : kRecordingSchema) widths += static_cast<std::size_t>(f.width);
    const std::size_t rawBytes = n * widths;

    const EventList events = makeEvents(n);
    std::vector<double> save, load, rawWrite, rawRead, sameWrite, sameRead;
    std::size_t fileBytes = 0;
    for (int r = 0; r < runs; ++r) {
        save.push_back(timeSave(dbPath, events));
        fileBytes = static_cast<std::size_t>(std::filesystem::file_size(dbPath));
        load.push_back(timeLoad(dbPath, n));
        rawWrite.push_back(timeRawWrite(rawPath, rawBytes));
        rawRead.push_back(timeRawRead(rawPath, rawBytes));
        sameWrite.push_back(timeRawWrite(rawSamePath, fileBytes));
        sameRead.push_back(timeRawRead(rawSamePath, fileBytes));
    }

    std::printf("%zu events, median of %d runs; database file %.1f MB, raw baseline %.1f MB (%zu x %zu bytes)\n", n,
                runs, fileBytes / 1e6, rawBytes / 1e6, n, widths);
    line("save (add blank + 9 writes)", median(save), median(rawWrite), "raw write");
    line("load (9 reads + skip)", median(load), median(rawRead), "raw read");
    std::printf("against the same number of bytes as the database file (%.1f MB):\n", fileBytes / 1e6);
    line("save (add blank + 9 writes)", median(save), median(sameWrite), "raw write, same");
    line("load (9 reads + skip)", median(load), median(sameRead), "raw read, same");

    // The index a list refresh reads: 10,000 rows.
    const std::string indexPath = dir + "/bench-luzhi.edb";
    if (!createEmptyIndex(indexPath).ok()) std::exit(1);
    {
        RecordDatabase db;
        if (!db.open(indexPath).ok()) std::exit(1);
        for (int i = 0; i < 10000; ++i) {
            db.addBlankRecord();
            db.writeInteger(field::id, 1709600823 + i);
            db.writeText(field::fileName, "录制2024030509" + std::to_string(100000 + i));
            db.writeText(field::duration, std::to_string(i % 600) + "秒");
            db.writeText(field::createdAt, "2024-03-05 09:07:03");
        }
        if (!db.close().ok()) std::exit(1);
    }
    std::vector<double> index;
    for (int r = 0; r < runs; ++r) index.push_back(timeIndexRead(indexPath));
    std::printf("%-34s %8.1f ms   (the list refresh's limit is 200 ms in all)\n", "read 10,000 index rows",
                median(index) * 1000);

    for (const auto& p : {dbPath, rawPath, rawSamePath, indexPath}) std::filesystem::remove(p);
    return 0;
}
