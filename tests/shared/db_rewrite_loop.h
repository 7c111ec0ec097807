// The crash-safety workload: a large database rewritten over and over between two known contents,
// so that a process killed at any moment must leave exactly one of them behind. Records are wide,
// so that a cycle spends its time reading, checking, writing and flushing the file, where a crash
// matters, rather than changing records in memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "storage/record_database.h"

namespace vorsk::crashtest {

inline constexpr int kRecords = 5000;
inline constexpr int kPayloadWidth = 1000;  // about 5 MB in all
inline constexpr std::array<FieldDef, 3> kSchema{{{"id", 4, 20}, {"generation", 3, 20}, {"payload", 10, kPayloadWidth}}};

inline std::string payloadOf(int record, int generation) {
    std::string text = std::to_string(record) + (generation ? "/new/" : "/old/");
    text.resize(kPayloadWidth, static_cast<char>((generation ? 'a' : 'A') + record % 26));
    return text;
}

// Writes generation 0 from scratch.
inline bool writeFirstGeneration(const std::string& path) {
    if (!RecordDatabase::create(path, kSchema).ok()) return false;
    RecordDatabase db;
    if (!db.open(path).ok()) return false;
    for (int i = 0; i < kRecords; ++i) {
        db.addBlankRecord();
        db.writeInteger("id", i + 1);
        db.writeInteger("generation", 0);
        db.writeText("payload", payloadOf(i, 0));
    }
    return db.close().ok();
}

// 0 or 1 when the file holds exactly that generation; -1 when it does not open or holds anything else.
inline int generationOf(const std::string& path) {
    RecordDatabase db;
    if (!db.open(path).ok() || db.recordCount() != kRecords) return -1;
    const int g = static_cast<int>(db.readInteger("generation"));
    if (g != 0 && g != 1) return -1;
    for (int i = 0; i < kRecords; ++i, db.skip()) {
        if (db.readInteger("id") != i + 1 || db.readInteger("generation") != g ||
            db.readText("payload") != payloadOf(i, g)) {
            return -1;
        }
    }
    return g;
}

// Turns the file into the other generation and closes it, calling `beforeClose` when the changes
// are made and the new file is about to be written. False when it could not be opened or written.
template <typename BeforeClose>
inline bool rewriteOnce(const std::string& path, BeforeClose beforeClose) {
    RecordDatabase db;
    if (!db.open(path).ok()) return false;
    const int next = 1 - static_cast<int>(db.readInteger("generation"));
    for (int i = 0; i < kRecords; ++i, db.skip()) {
        db.writeInteger("generation", next);
        db.writeText("payload", payloadOf(i, next));
    }
    beforeClose();
    return db.close().ok();
}

}  // namespace vorsk::crashtest
