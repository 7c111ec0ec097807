// Writes a few valid record files into a directory as the fuzzer's starting corpus.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "storage/record_database.h"
#include "recordings/recording_files.h"

namespace {

// A seed that cannot be written ends the run: a corpus without it would test less than it claims.
void must(const vorsk::Status& status) {
    // Exits with 1, unlike the usage error's 2, so a caller can tell a seed that failed to write
    // from a wrong call.
    if (status.ok()) return;
    std::fprintf(stderr, "cannot write a seed: %s\n", status.toString().c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vorsk;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // Each seed is built in this scratch file, which keep copies out and removes before the next
    // one starts.
    const std::string work = dir + "/seed.tmp.EDB";

    std::vector<std::string> made;
    auto keep = [&](const std::string& name) {
        std::ifstream in(work, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Each seed is written twice, behind a first byte of 0 ("-raw") or 1 ("-fixed"). The
        // record-file fuzz target reads that byte's low bit to decide whether to put the checksums
        // right before decoding.
        for (const char prefix : {'\0', '\1'}) {
            std::ofstream out(dir + "/" + name + (prefix ? "-fixed" : "-raw"), std::ios::binary);
            out << prefix << bytes;
        }
        std::remove(work.c_str());
    };

    must(createEmptyIndex(work));
    keep("empty-index");

    must(createEmptyIndex(work));
    must(addIndexRow(work, {1709600823, "录制20240305090703", "12秒", "2024-03-05 09:07:03"}));
    must(addIndexRow(work, {1709600900, "b", "0秒", "2024-03-05 09:08:20"}));
    keep("index");

    must(saveRecording(work, EventList{{0, 2, 257, 0, 0, 0, 119, 16, 0}, {0, 1, 522, 5, 6, -120, 0, 3, -7864320}}));
    keep("recording");

    const std::vector<FieldDef> all{{"a", 1, 0}, {"B", 2, 0}, {"c", 3, 0}, {"d", 4, 0}, {"e", 7, 0},
                                     {"f", 10, 3}, {"g", 11, 1}, {"h", 12, 9}};
    must(RecordDatabase::create(work, all));
    {
        RecordDatabase db;
        must(db.open(work));
        // A record is written and then deleted, followed by a live one, so the seed also carries
        // the deleted flag.
        db.addBlankRecord();
        db.writeText("f", "录制");
        db.deleteRecord();
        db.addBlankRecord();
        db.writeInteger("a", -5);
        db.writeText("h", "abc");
        // The close's status is checked because close is where the changed file is written.
        must(db.close());
    }
    keep("all-types");
    return 0;
}
