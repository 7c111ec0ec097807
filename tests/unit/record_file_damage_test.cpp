// Damaged, truncated and foreign files: open must fail cleanly and leave the file as it was.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <random>

#include "shared/record_file_checksums.h"
#include "shared/status_assertions.h"
#include "storage/crc32c.h"
#include "storage/little_endian.h"
#include "storage/record_database.h"
#include "storage/record_format.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

using namespace record_format;

// Three fields, each given as name, type and width. TheDocumentedLayout shows they make a 21-byte
// record: a 1-byte deletion mark, 8 bytes for "id", 2 + 6 bytes for the text field of width 6, and
// 4 bytes for "n".
constexpr std::array<FieldDef, 3> kSchema{{{"id", 4, 20}, {"名字", 10, 6}, {"n", 3, 20}}};

// Little-endian access at byte offset `at`. Nothing checks the offset, so callers keep at + 4 (or
// + 8) within the string.
std::uint32_t getU32(const std::string& s, std::size_t at) { return loadLittleEndian<std::uint32_t>(s.data() + at); }
// Overwrites in place and never grows the string, so every tamper case keeps the file's length.
void putU32(std::string& s, std::size_t at, std::uint32_t v) { storeLittleEndian(s.data() + at, v); }
void putU64(std::string& s, std::size_t at, std::uint64_t v) { storeLittleEndian(s.data() + at, v); }

// Offset of the first record, worked out from the field count stored in the file itself; for the
// sample's 3 fields it is 112, where TheDocumentedLayout starts the record area.
std::size_t headEnd(const std::string& s) { return headSize(getU32(s, kFieldCountAt)); }

// Two records: 1 "录制" 5 (marked deleted) and 2 "ab" -7.
std::string smallValidFile(const TempDir& dir) {
    const std::string path = dir.file("valid.EDB");
    // ASSERT_* cannot return from a function that returns a value, so failures here are only
    // recorded.
    EXPECT_OK(RecordDatabase::create(path, kSchema));
    RecordDatabase db;
    EXPECT_OK(db.open(path));
    db.addBlankRecord();
    db.writeInteger("id", 1);
    db.writeText("名字", "录制");
    db.writeInteger("n", 5);
    // Marks the current record, the first one, as deleted; it still takes its 21 bytes, and its
    // first byte becomes 1.
    db.deleteRecord();
    db.addBlankRecord();
    db.writeInteger("id", 2);
    db.writeText("名字", "ab");
    db.writeInteger("n", -7);
    EXPECT_OK(db.close());
    return readBytes(path);
}

// The layout written out in numbers, as docs/RECORD_FILE_FORMAT.md gives it: files stay readable
// by every version, so no constant may move.
TEST(RecordFileFormat, TheDocumentedLayout) {
    TempDir dir;
    const std::string bytes = smallValidFile(dir);
    const auto u32 = [&](std::size_t at) { return getU32(bytes, at); };
    EXPECT_EQ(bytes.substr(0, 8), "VORSKEDB");
    EXPECT_EQ(u32(8), 1u);                                       // version
    // The prefix checksum covers only the magic and the version (bytes 0 to 11), which lets a
    // newer version be told apart from damage without reading further.
    EXPECT_EQ(u32(12), crc32c(0, bytes.substr(0, 12)));          // prefix checksum
    EXPECT_EQ(u32(16), 3u);                                      // fields
    EXPECT_EQ(u32(20), 1u + 8 + (2 + 6) + 4);                    // record size
    EXPECT_EQ(loadLittleEndian<std::uint64_t>(bytes.data() + 24), 2u);  // records
    EXPECT_EQ(u32(32), crc32c(0, bytes.substr(112)));            // record area checksum
    // The head checksum chains two ranges: first the 20 bytes from the field count through the
    // record area checksum (16 to 35), then the three 24-byte descriptors (40 to 111). It skips
    // the prefix and its own 4 bytes.
    EXPECT_EQ(u32(36), crc32c(crc32c(0, bytes.substr(16, 20)), bytes.substr(40, 72)));
    const std::size_t name = 40 + 24;  // the second descriptor
    EXPECT_EQ(bytes[name], 4);                                   // "名字" in GBK
    EXPECT_EQ(bytes.substr(name + 1, 16), std::string("\xC3\xFB\xD7\xD6", 4) + std::string(12, '\0'));
    EXPECT_EQ(bytes[name + 17], 10);                             // type
    EXPECT_EQ(u32(name + 20), 6u);                               // width
    // 40 + 72 + 42 = 154 bytes, with nothing after the last record.
    EXPECT_EQ(bytes.size(), 40 + 3 * 24 + 2 * 21u);
    EXPECT_EQ(bytes[112], 1);                                    // the first record is marked deleted
}

class DamagedFiles : public ::testing::Test {
protected:
    // Opens `bytes` as a database file and checks the clean failure.
    void expectRefused(const std::string& bytes, StatusCode expected, const std::string& what) {
        const std::string path = dir_.file("case.EDB");
        writeBytes(path, bytes);
        RecordDatabase db;
        // Beyond the status code, a refused database must act as if it was never opened: no
        // current record, zero and empty reads, no new record, and a close that reports failure.
        EXPECT_EQ(db.open(path).code(), expected) << what;
        EXPECT_TRUE(db.isAfterLast()) << what;
        EXPECT_EQ(db.readInteger("id"), 0) << what;
        EXPECT_EQ(db.readText("名字"), "") << what;
        EXPECT_FALSE(db.addBlankRecord()) << what;
        EXPECT_FALSE(db.close().ok()) << what;
        EXPECT_EQ(readBytes(path), bytes) << what << ": the file must stay as it was";
    }

    TempDir dir_;
    // This is built after dir_ because members are initialised in declaration order, and
    // smallValidFile writes into that directory.
    const std::string valid_ = smallValidFile(dir_);
};

TEST_F(DamagedFiles, TheSampleIsValid) {
    const std::string path = dir_.file("copy.EDB");
    writeBytes(path, valid_);
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    EXPECT_TRUE(db.isDeleted());
    EXPECT_EQ(db.readText("名字"), "录制");
    db.skip();
    EXPECT_EQ(db.readInteger("n"), -7);
    // 112 bytes of head plus two 21-byte records gives 154, so the head size helper and the layout
    // agree.
    EXPECT_EQ(valid_.size(), headEnd(valid_) + 2 * (1 + 8 + (2 + 6) + 4));
    std::string refixed = valid_;
    testing::fixRecordFileChecksums(refixed);
    EXPECT_EQ(refixed, valid_);  // the tampering helper is right
}

TEST_F(DamagedFiles, TruncatedAtEveryByte) {
    // Every proper prefix is tried, from the empty file to one byte short: 154 opens, each
    // expected to report damaged rather than notFound.
    for (std::size_t n = 0; n < valid_.size(); ++n) {
        expectRefused(valid_.substr(0, n), StatusCode::damaged, "truncated to " + std::to_string(n));
    }
}

TEST_F(DamagedFiles, ExtendedByOneByte) {
    // A file must be exactly the head plus record count times record size, so one byte past the
    // last record is refused.
    expectRefused(valid_ + '\0', StatusCode::damaged, "one byte appended");
}

TEST_F(DamagedFiles, EverySingleByteChange) {
    // Every byte is either a checksum or covered by one (prefix 0–11, head 16–35 and 40–111,
    // records from 112), so any flip must be caught. Three masks per byte make 462 cases.
    for (std::size_t i = 0; i < valid_.size(); ++i) {
        for (const unsigned char mask : {0x01, 0x80, 0xFF}) {
            std::string bad = valid_;
            bad[i] = static_cast<char>(bad[i] ^ mask);
            expectRefused(bad, StatusCode::damaged, "byte " + std::to_string(i) + " ^ " + std::to_string(mask));
        }
    }
}

TEST_F(DamagedFiles, ForeignFiles) {
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(12345);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    const std::pair<std::string, std::string> cases[] = {
        {"empty file", ""},
        {"text", "hello, this is not a database\n"},
        {"png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(100, 'x')},
        {"zeros", std::string(1000, '\0')},
        {"magic only", "VORSKEDB"},
        {"magic and noise", "VORSKEDB" + noise.substr(0, 500)},
        {"noise", noise},
    };
    for (const auto& [what, bytes] : cases) expectRefused(bytes, StatusCode::damaged, what);
}

// Each case breaks one rule and then has its checksums rewritten, so only the consistency checks
// can refuse it.
TEST_F(DamagedFiles, LyingHeadersWithCorrectChecksums) {
    const std::size_t nameAt = kFixedHeadSize + kDescriptorSize;  // descriptor of "名字"
    struct Case {
        const char* what;
        std::function<void(std::string&)> tamper;
    };
    // Traced on the sample: a record count of 3 or 1 no longer matches its 42 bytes of records, a
    // field count of 2 shortens the head so the rest no longer fits, and a record size of 22
    // disagrees with the fields' 21.
    const Case cases[] = {
        {"record count 2^64-1", [](std::string& s) { putU64(s, kRecordCountAt, ~std::uint64_t{0}); }},
        {"record count 2^40", [](std::string& s) { putU64(s, kRecordCountAt, std::uint64_t{1} << 40); }},
        {"record count one more", [](std::string& s) { putU64(s, kRecordCountAt, 3); }},
        {"record count one less", [](std::string& s) { putU64(s, kRecordCountAt, 1); }},
        {"field count 2^32-1", [](std::string& s) { putU32(s, kFieldCountAt, 0xFFFFFFFFu); }},
        {"field count 0", [](std::string& s) { putU32(s, kFieldCountAt, 0); }},
        {"field count one less", [](std::string& s) { putU32(s, kFieldCountAt, 2); }},
        {"record size", [](std::string& s) { putU32(s, kRecordSizeAt, getU32(s, kRecordSizeAt) + 1); }},
        {"record size 0", [](std::string& s) { putU32(s, kRecordSizeAt, 0); }},
        {"version 0", [](std::string& s) { putU32(s, kVersionAt, 0); }},
        {"type 13", [&](std::string& s) { s[nameAt + kTypeAt] = 13; }},
        {"type 0", [&](std::string& s) { s[nameAt + kTypeAt] = 0; }},
        {"text width 0", [&](std::string& s) { putU32(s, nameAt + kWidthAt, 0); }},
        {"text width 1025", [&](std::string& s) { putU32(s, nameAt + kWidthAt, 1025); }},
        {"name length 0", [&](std::string& s) { s[nameAt] = 0; }},
        {"name length 17", [&](std::string& s) { s[nameAt] = 17; }},
        {"name padding", [&](std::string& s) { s[nameAt + kNameAt + kMaxFieldNameBytes - 1] = 'x'; }},
        {"reserved bytes", [&](std::string& s) { s[nameAt + kReservedAt] = 1; }},
        {"duplicate name", [&](std::string& s) {
             // Writes length 2 and "ID", and the next line clears the rest of the 16-byte name
             // area (3 + 14 = 17 bytes from the length byte). The name differs from "id" only in
             // letter case, yet it must count as a duplicate.
             std::memcpy(&s[nameAt], "\x02" "ID", 3);
             std::memset(&s[nameAt + 3], 0, 14);
         }},
        {"deletion mark 2", [](std::string& s) { s[headEnd(s)] = 2; }},
        {"text longer than its width", [](std::string& s) { s[headEnd(s) + 9] = 7; }},
        {"text padding", [](std::string& s) { s[headEnd(s) + 9 + 2 + 5] = 'x'; }},
        {"text ending in half a character", [](std::string& s) {
             // Record byte 9 starts the text: a 2-byte length, then 6 bytes of text. The cases
             // above set the length to 7, or put 'x' in the last text byte, which is padding after
             // the four bytes of "录制".
             const std::size_t text = headEnd(s) + 9;
             s[text] = 3;  // "录" and the lead byte of "制", its trail byte now padding
             // Clears the old trail byte so the padding rule still holds, and only the cut
             // character is left to refuse the file.
             s[text + 2 + 3] = 0;
         }},
    };
    for (const auto& c : cases) {
        std::string bad = valid_;
        c.tamper(bad);
        testing::fixRecordFileChecksums(bad);
        expectRefused(bad, StatusCode::damaged, c.what);
    }
}

TEST_F(DamagedFiles, ANewerVersionIsToldApart) {
    // Any version above 1 must give newerVersion, while version 0 in the lying-header cases gives
    // damaged.
    for (const std::uint32_t version : {2u, 7u, 0xFFFFFFFFu}) {
        std::string newer = valid_;
        putU32(newer, kVersionAt, version);
        // Only the prefix checksum is redone. The head checksum does not cover the version, so the
        // rest of the file stays consistent.
        putU32(newer, kPrefixChecksumAt, crc32c(0, std::string_view(newer).substr(0, kPrefixChecksumAt)));
        // The version is judged from the prefix alone: the next open cuts the file right after the
        // prefix and still expects newerVersion.
        expectRefused(newer, StatusCode::newerVersion, "version " + std::to_string(version));
        // Whatever a newer version puts after the prefix.
        expectRefused(newer.substr(0, kPrefixSize) + "anything", StatusCode::newerVersion, "newer, short");
    }
}

TEST(RecordDatabaseOpen, TellsWhyItFailed) {
    TempDir dir;
    RecordDatabase db;
    // A missing file and a missing parent directory both give notFound, while a directory at the
    // path gives unreadable.
    EXPECT_EQ(db.open(dir.file("none.EDB")).code(), StatusCode::notFound);
    EXPECT_EQ(db.open(dir.file("no/such/dir/x.EDB")).code(), StatusCode::notFound);
    std::filesystem::create_directory(dir.file("d.EDB"));
    EXPECT_EQ(db.open(dir.file("d.EDB")).code(), StatusCode::unreadable);
    // The failed open leaves no temporary file beside the path.
    EXPECT_FALSE(testing::exists(dir.file("d.EDB.tmp")));
}

}  // namespace
}  // namespace vorsk
