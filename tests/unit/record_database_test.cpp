/*
 * Tests RecordDatabase, a file of typed fields that is read and written through a cursor, together
 * with the CRC-32C routines and the path rule that adds the .EDB extension. A static create checks
 * a field list and writes an empty file. An object then opens that file, moves its cursor over the
 * records, reads and writes fields by name, and marks and purges records. It writes its changes
 * back at close, when it opens another file, or when it is destroyed. The helpers writeRows and
 * readAll build and read back files with kSmallSchema, so most tests compare whole rows after a
 * close and a fresh open.
 */
#include "shared/status_assertions.h"
#include "storage/record_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <limits>
#include <vector>

#include "storage/crc32c.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Type 4 keeps a full 64-bit integer, type 3 saturates at 32 bits, and type 10 is text cut at 10
// GBK bytes, as the tests below show. The widths given to the integer fields are not checked.
constexpr std::array<FieldDef, 3> kSmallSchema{{{"id", 4, 20}, {"名字", 10, 10}, {"n", 3, 20}}};

// Holds one record of kSmallSchema. The defaulted == lets EXPECT_EQ compare whole vectors of rows.
struct Row {
    std::int64_t id;
    std::string name;
    std::int64_t n;
    friend bool operator==(const Row&, const Row&) = default;
};

// Statuses are ignored here. A failed open leaves an empty database with the cursor after the last
// record, so a missing file reads as no rows.
std::vector<Row> readAll(const std::string& path) {
    RecordDatabase db;
    std::vector<Row> rows;
    db.open(path);
    while (!db.isAfterLast()) {
        rows.push_back({db.readInteger("id"), db.readText("名字"), db.readInteger("n")});
        db.skip();
    }
    db.close();
    return rows;
}

// create replaces any file at the path. Each addBlankRecord makes the new record current, so the
// three writes land in it. An ASSERT in a void helper returns from the helper only, so the calling
// test goes on after a failure.
void writeRows(const std::string& path, const std::vector<Row>& rows) {
    ASSERT_OK(RecordDatabase::create(path, kSmallSchema));
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    for (const Row& r : rows) {
        ASSERT_TRUE(db.addBlankRecord());
        ASSERT_TRUE(db.writeInteger("id", r.id));
        ASSERT_TRUE(db.writeText("名字", r.name));
        ASSERT_TRUE(db.writeInteger("n", r.n));
    }
    ASSERT_OK(db.close());
}

TEST(Crc32c, KnownValueAndContinuation) {
    // Both routines take a running value and the bytes. Feeding the result for the first part in
    // as the start of the second gives the same value as one pass over the whole input, and empty
    // input leaves 0.
    for (auto* crc : {&crc32c, &crc32cByTable}) {
        EXPECT_EQ(crc(0, "123456789"), 0xE3069283u);
        EXPECT_EQ(crc(crc(0, "1234"), "56789"), 0xE3069283u);
        EXPECT_EQ(crc(0, ""), 0u);
    }
}

TEST(Crc32c, InstructionAndTablesAgree) {
    std::string bytes;
    std::uint32_t x = 7;
    // A fixed recurrence fills 1000 bytes, so every run checks the same data. Each byte takes bits
    // 8 to 15 of the state.
    for (int i = 0; i < 1000; ++i) {
        x = x * 1103515245u + 12345u;
        bytes += static_cast<char>(x >> 8);
    }
    // Every length and alignment of the head and tail loops.
    for (std::size_t start = 0; start < 9; ++start) {
        // Nine start offsets cover every alignment modulo 8, and lengths reach 80 bytes. The
        // nonzero starting value 5 checks that both routines carry it through.
        for (std::size_t n = 0; n + start <= 80; ++n) {
            const std::string_view part = std::string_view(bytes).substr(start, n);
            ASSERT_EQ(crc32c(5, part), crc32cByTable(5, part)) << start << "+" << n;
        }
    }
    EXPECT_EQ(crc32c(0, bytes), crc32cByTable(0, bytes));
}

TEST(RecordDatabasePath, ExtensionRule) {
    struct Case {
        std::string_view path, expected;
    };
    // Only the last path component, after the last backslash or slash, is looked at. A dot inside
    // it with something after it keeps the path as it is, whatever the extension. A trailing dot
    // gets EDB appended without a second dot, and a component with no dot, even an empty one, gets
    // .EDB. A leading dot, as in .EDB, counts as an extension.
    const Case cases[] = {
        {"C:\\app\\luzhi", "C:\\app\\luzhi.EDB"},
        {"C:\\app\\luzhi.edb", "C:\\app\\luzhi.edb"},
        {"C:\\app\\config\\a.b.EDB", "C:\\app\\config\\a.b.EDB"},
        {"C:\\app\\config\\a.b", "C:\\app\\config\\a.b"},
        {"C:\\app\\config\\x.", "C:\\app\\config\\x.EDB"},
        {"C:\\dir.d\\file", "C:\\dir.d\\file.EDB"},  // a dot in a directory does not count
        {"C:\\app\\config\\.EDB", "C:\\app\\config\\.EDB"},
        {"C:\\app\\config\\", "C:\\app\\config\\.EDB"},
        {"/tmp/dir.d/file", "/tmp/dir.d/file.EDB"},
        {"name", "name.EDB"},
        {"", ".EDB"},
    };
    for (const auto& c : cases) EXPECT_EQ(withDatabaseExtension(c.path), c.expected) << c.path;
}

// create and open both pass the path through withDatabaseExtension, so plain and plain.EDB name
// the same file, while a.b stays as given.
TEST(RecordDatabasePath, CreateAndOpenApplyTheRule) {
    TempDir dir;
    ASSERT_OK(RecordDatabase::create(dir.file("plain"), kSmallSchema));
    EXPECT_TRUE(testing::exists(dir.file("plain.EDB")));
    EXPECT_FALSE(testing::exists(dir.file("plain")));
    ASSERT_OK(RecordDatabase::create(dir.file("dot."), kSmallSchema));
    EXPECT_TRUE(testing::exists(dir.file("dot.EDB")));
    ASSERT_OK(RecordDatabase::create(dir.file("a.b"), kSmallSchema));
    EXPECT_TRUE(testing::exists(dir.file("a.b")));

    RecordDatabase db;
    EXPECT_OK(db.open(dir.file("plain")));
    db.close();
    EXPECT_OK(db.open(dir.file("dot.")));
    db.close();
    EXPECT_OK(db.open(dir.file("plain.EDB")));
    db.close();
    EXPECT_FALSE(db.open(dir.file("a")).ok());  // a.b is not a.EDB
}

TEST(RecordDatabaseCreate, RefusesBadFieldLists) {
    TempDir dir;
    struct Case {
        const char* what;
        std::vector<FieldDef> fields;
    };
    // The refusals show the rules: the list must not be empty, names must be 1 to 16 bytes once
    // converted to GBK, types must be 1 to 12, types 10, 11 and 12 need widths of 1 to 1024, and
    // names must be unique when ASCII case is ignored.
    const Case cases[] = {
        {"empty list", {}},
        {"empty name", {{"", 3, 0}}},
        {"17-byte name", {{"abcdefghijklmnopq", 3, 0}}},
        {"18 GBK bytes", {{"一二三四五六七八九", 3, 0}}},
        {"name outside GBK", {{"\xF0\x9F\x98\x80", 3, 0}}},
        {"type 0", {{"a", 0, 0}}},
        {"type 13", {{"a", 13, 0}}},
        {"type -1", {{"a", -1, 0}}},
        {"text width 0", {{"a", 10, 0}}},
        {"text width 1025", {{"a", 10, 1025}}},
        {"type 11 width 0", {{"a", 11, 0}}},
        {"type 12 width -5", {{"a", 12, -5}}},
        {"same name", {{"id", 4, 0}, {"id", 3, 0}}},
        {"same name but case", {{"MouseData", 3, 0}, {"mousedata", 3, 0}}},
        {"same Chinese name", {{"来源", 3, 0}, {"x", 3, 0}, {"来源", 10, 5}}},
    };
    // The same path serves every case, so finding it absent after each one also shows that no
    // earlier refusal left a file behind.
    for (const auto& c : cases) {
        const std::string path = dir.file("bad.EDB");
        EXPECT_FALSE(RecordDatabase::create(path, c.fields).ok()) << c.what;
        EXPECT_FALSE(testing::exists(path)) << c.what;
    }
}

TEST(RecordDatabaseCreate, AcceptsTheLimits) {
    TempDir dir;
    // Each entry sits on an accepted limit: 16-byte names, text widths of 1 and 1024, and widths
    // such as 0 or -7 that types outside 10 to 12 ignore. MouseData and mouseDat differ in length,
    // so they do not clash.
    const std::vector<FieldDef> fields{
        {"abcdefghijklmnop", 3, 0},  // 16 bytes
        {"一二三四五六七八", 10, 1},  // 16 GBK bytes
        {"w", 10, 1024},
        {"t1", 1, 0}, {"t2", 2, -7}, {"t5", 5, 0}, {"t9", 9, 0}, {"t11", 11, 3}, {"t12", 12, 3},
        {"MouseData", 3, 0}, {"mouseDat", 3, 0},
    };
    EXPECT_OK(RecordDatabase::create(dir.file("ok.EDB"), fields));
    RecordDatabase db;
    ASSERT_OK(db.open(dir.file("ok.EDB")));
    EXPECT_EQ(db.fields().size(), fields.size());
    // Names come back in the UTF-8 form they were given in, although their length was measured in
    // GBK.
    EXPECT_EQ(db.fields()[1].name, "一二三四五六七八");
}

TEST(RecordDatabaseCreate, FailsWhereNoFileCanBeWritten) {
    TempDir dir;
    EXPECT_FALSE(RecordDatabase::create(dir.file("missing/dir/x.EDB"), kSmallSchema).ok());
    std::filesystem::create_directory(dir.file("adir.EDB"));
    EXPECT_FALSE(RecordDatabase::create(dir.file("adir.EDB"), kSmallSchema).ok());
}

TEST(RecordDatabaseCreate, ReplacesAnExistingFileWithAnEmptyOne) {
    TempDir dir;
    const std::string path = dir.file("r.EDB");
    writeRows(path, {{1, "a", 1}, {2, "b", 2}});
    // The new field list replaces the old one entirely, and no records carry over.
    ASSERT_OK(RecordDatabase::create(path, std::array<FieldDef, 1>{{{"other", 4, 0}}}));
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    EXPECT_TRUE(db.isAfterLast());
    EXPECT_EQ(db.recordCount(), 0u);
    ASSERT_EQ(db.fields().size(), 1u);
    EXPECT_EQ(db.fields()[0].name, "other");
}

TEST(RecordDatabaseCreate, ABadListLeavesAnExistingFileAlone) {
    TempDir dir;
    const std::string path = dir.file("r.EDB");
    writeRows(path, {{1, "a", 1}});
    const std::string before = readBytes(path);
    // Validation runs before the file is touched, so the old bytes stay exactly as they were.
    EXPECT_FALSE(RecordDatabase::create(path, std::vector<FieldDef>{}).ok());
    EXPECT_EQ(readBytes(path), before);
}

TEST(RecordDatabase, EmptyDatabase) {
    TempDir dir;
    const std::string path = dir.file("e.EDB");
    ASSERT_OK(RecordDatabase::create(path, kSmallSchema));
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    // With no records the cursor starts after the last one. Reads there give 0 and an empty text,
    // while writing, deleting and modifying fail.
    EXPECT_TRUE(db.isAfterLast());
    EXPECT_FALSE(db.skip());
    EXPECT_FALSE(db.goToLast());
    EXPECT_TRUE(db.isAfterLast());
    EXPECT_EQ(db.readInteger("id"), 0);
    EXPECT_EQ(db.readText("名字"), "");
    EXPECT_FALSE(db.writeInteger("id", 5));
    EXPECT_FALSE(db.deleteRecord());
    // modify takes one value for each field but the first, so this list has the right length and
    // fails only because there is no current record.
    EXPECT_FALSE(db.modify(std::vector<FieldValue>{std::string("x"), std::int64_t{1}}));
    EXPECT_OK(db.close());
    EXPECT_TRUE(readAll(path).empty());
}

TEST(RecordDatabase, RecordsComeBackInOrderAfterReopening) {
    TempDir dir;
    const std::string path = dir.file("r.EDB");
    // An empty text and the int32 maximum in the type-3 field both survive the round trip through
    // the file.
    const std::vector<Row> rows{{7, "录制一", -3}, {8, "", 0}, {9, "ab", 2147483647}};
    writeRows(path, rows);
    EXPECT_EQ(readAll(path), rows);
}

TEST(RecordDatabase, CursorMovesAsTheCallersExpect) {
    TempDir dir;
    const std::string path = dir.file("c.EDB");
    writeRows(path, {{1, "a", 0}, {2, "b", 0}, {3, "c", 0}});
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    // open puts the cursor on the first record. A skip from the last record still succeeds and
    // lands after it, and only a skip from there fails.
    EXPECT_EQ(db.readInteger("id"), 1);
    EXPECT_TRUE(db.goToLast());
    EXPECT_EQ(db.readInteger("id"), 3);
    EXPECT_TRUE(db.skip());
    EXPECT_TRUE(db.isAfterLast());
    EXPECT_FALSE(db.skip());
    EXPECT_EQ(db.readInteger("id"), 0);
    ASSERT_TRUE(db.addBlankRecord());  // the new record is current
    EXPECT_FALSE(db.isAfterLast());
    // A blank record reads as 0 and an empty text, and recordCount counts it at once, before any
    // close.
    EXPECT_EQ(db.readInteger("id"), 0);
    EXPECT_EQ(db.readText("名字"), "");
    EXPECT_EQ(db.recordCount(), 4u);
}

TEST(RecordDatabase, IntegersSaturateAtTheFieldWidth) {
    TempDir dir;
    const std::string path = dir.file("i.EDB");
    // Types 1, 2 and 3 clamp a written value to the signed 8-, 16- and 32-bit ranges. Types 4, 7
    // and 9 keep any 64-bit value, as the checks below show.
    const std::array<FieldDef, 6> fields{{{"i8", 1, 0}, {"i16", 2, 0}, {"i32", 3, 20}, {"i64", 4, 20},
                                           {"t7", 7, 0}, {"t9", 9, 0}}};
    ASSERT_OK(RecordDatabase::create(path, fields));
    constexpr auto kMax64 = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin64 = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::int64_t written;
        std::int64_t i8, i16, i32;
    };
    // Each case holds the value written and what the narrow fields read back. For example, 128
    // becomes 127 in i8 while i16 keeps it, and -129 becomes -128. The int32 minimum is spelled
    // -2147483647 - 1 because the literal 2147483648 is not an int, so negating it would give a
    // wider type.
    const Case cases[] = {
        {0, 0, 0, 0},
        {-1, -1, -1, -1},
        {127, 127, 127, 127},
        {128, 127, 128, 128},
        {-129, -128, -129, -129},
        {40000, 127, 32767, 40000},
        {2147483647, 127, 32767, 2147483647},
        {2147483648, 127, 32767, 2147483647},
        {-2147483649, -128, -32768, -2147483647 - 1},
        {kMax64, 127, 32767, 2147483647},
        {kMin64, -128, -32768, -2147483647 - 1},
    };
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    for (const auto& c : cases) {
        ASSERT_TRUE(db.addBlankRecord());
        for (const char* f : {"i8", "i16", "i32", "i64", "t7", "t9"}) ASSERT_TRUE(db.writeInteger(f, c.written));
    }
    // The values are read only after a close and a fresh open, so the clamping is in what was
    // stored, not just in what a read returns.
    ASSERT_OK(db.close());
    ASSERT_OK(db.open(path));
    for (const auto& c : cases) {
        EXPECT_EQ(db.readInteger("i8"), c.i8) << c.written;
        EXPECT_EQ(db.readInteger("i16"), c.i16) << c.written;
        EXPECT_EQ(db.readInteger("i32"), c.i32) << c.written;
        EXPECT_EQ(db.readInteger("i64"), c.written);
        EXPECT_EQ(db.readInteger("t7"), c.written);
        EXPECT_EQ(db.readInteger("t9"), c.written);
        db.skip();
    }
}

TEST(RecordDatabase, TextsAreCutAtTheWidthOnACharacterBoundary) {
    TempDir dir;
    const std::string path = dir.file("t.EDB");
    // Widths count GBK bytes, where each Chinese character used here takes two bytes and each
    // ASCII character one.
    const std::array<FieldDef, 3> fields{{{"文件名", 10, 50}, {"w5", 11, 5}, {"w1", 12, 1}}};
    ASSERT_OK(RecordDatabase::create(path, fields));
    const std::string sixty(60, 'x');
    struct Case {
        std::string_view field, written, expected;
    };
    // A cut keeps as many whole characters as fit. ab录制 is 6 bytes long: 录 ends at byte 4 and 制
    // would end at byte 6, so width 5 leaves ab录.
    const Case cases[] = {
        {"文件名", sixty, std::string_view(sixty).substr(0, 50)},
        {"文件名", "录制20240305090703", "录制20240305090703"},
        {"w5", "录制录制", "录制"},    // 8 GBK bytes; the third character would end at byte 6
        {"w5", "a录制录制", "a录制"},  // exactly 5 bytes
        {"w5", "ab录制", "ab录"},      // 6 bytes: the second character would be split
        {"w5", "abc", "abc"},
        {"w1", "录", ""},              // a double-byte character never fits into 1 byte
        {"w1", "ab", "a"},
    };
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    for (const auto& c : cases) {
        ASSERT_TRUE(db.addBlankRecord());
        ASSERT_TRUE(db.writeText(c.field, c.written));
        EXPECT_EQ(db.readText(c.field), c.expected) << c.written;
    }
    ASSERT_OK(db.close());
    ASSERT_OK(db.open(path));
    // Reading again after reopening shows that the cut text is what went into the file.
    for (const auto& c : cases) {
        EXPECT_EQ(db.readText(c.field), c.expected) << c.written << " after reopening";
        db.skip();
    }
}

TEST(RecordDatabase, ValuesConvertBetweenIntegerAndTextFields) {
    TempDir dir;
    const std::string path = dir.file("v.EDB");
    writeRows(path, {{1, "old", 5}});
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    // An integer written to a text field becomes its decimal text, which is then cut to the width
    // like any other text.
    EXPECT_TRUE(db.writeInteger("名字", -1234567890123));  // 14 characters into width 10: cut
    EXPECT_EQ(db.readText("名字"), "-123456789");
    // readInteger on a text field parses the number the text starts with.
    EXPECT_EQ(db.readInteger("名字"), -123456789);
    // A text written to an integer field is stored as the number it parses to, skipping leading
    // spaces and stopping at the first non-digit. Reading it as text then gives 42 without the
    // spaces or the trailing character, and text with no leading digits stores 0.
    EXPECT_TRUE(db.writeText("n", "  42秒"));
    EXPECT_EQ(db.readInteger("n"), 42);
    EXPECT_EQ(db.readText("n"), "42");
    EXPECT_TRUE(db.writeText("n", "none"));
    EXPECT_EQ(db.readInteger("n"), 0);
    // A text GBK cannot hold is refused and the old value stays.
    EXPECT_TRUE(db.writeText("名字", "ok"));
    EXPECT_FALSE(db.writeText("名字", "\xF0\x9F\x98\x80"));
    EXPECT_EQ(db.readText("名字"), "ok");
}

TEST(RecordDatabase, FieldsAreFoundByNameIgnoringAsciiCase) {
    TempDir dir;
    const std::string path = dir.file("f.EDB");
    writeRows(path, {{77, "a", 1}});
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    // Field names match ignoring ASCII case. An unknown name reads as 0 or an empty text and
    // refuses writes.
    EXPECT_EQ(db.readInteger("ID"), 77);
    EXPECT_EQ(db.readInteger("Id"), 77);
    EXPECT_EQ(db.readInteger("nope"), 0);
    EXPECT_EQ(db.readText("nope"), "");
    EXPECT_FALSE(db.writeInteger("nope", 1));
    // 名 is a prefix of 名字 but does not match it: the whole name must agree.
    EXPECT_FALSE(db.writeText("名", "x"));
}

TEST(RecordDatabase, AddRecordAndModify) {
    TempDir dir;
    const std::string path = dir.file("m.EDB");
    writeRows(path, {{1, "a", 10}});
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    // addRecord needs exactly one value per field, and a text that GBK cannot hold fails the whole
    // add, so the count stays at one.
    EXPECT_FALSE(db.addRecord(std::vector<FieldValue>{std::int64_t{2}, std::string("b")}));  // one short
    EXPECT_FALSE(db.addRecord(std::vector<FieldValue>{std::int64_t{2}, std::string("\xF0\x9F\x98\x80"), std::int64_t{0}}));
    EXPECT_EQ(db.recordCount(), 1u);
    ASSERT_TRUE(db.addRecord(std::vector<FieldValue>{std::int64_t{2}, std::string("b"), std::int64_t{20}}));
    EXPECT_EQ(db.readInteger("id"), 2);  // the added record is current

    ASSERT_TRUE(db.goToLast());
    // modify fills the fields after the first, in order, so two values are needed here.
    EXPECT_FALSE(db.modify(std::vector<FieldValue>{std::string("x")}));  // one short
    ASSERT_TRUE(db.modify(std::vector<FieldValue>{std::string("改"), std::int64_t{99}}));
    EXPECT_EQ(db.readInteger("id"), 2);  // the first field keeps its value
    db.skip();
    EXPECT_FALSE(db.modify(std::vector<FieldValue>{std::string("x"), std::int64_t{1}}));  // after the last
    ASSERT_OK(db.close());
    EXPECT_EQ(readAll(path), (std::vector<Row>{{1, "a", 10}, {2, "改", 99}}));
}

TEST(RecordDatabase, DeleteAndPurgeRemoveExactlyTheMarkedRecords) {
    TempDir dir;
    const std::string path = dir.file("d.EDB");
    writeRows(path, {{1, "a", 0}, {2, "b", 0}, {3, "c", 0}, {4, "d", 0}, {5, "e", 0}});
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    db.skip();
    db.skip();
    ASSERT_TRUE(db.deleteRecord());  // 3
    EXPECT_TRUE(db.isDeleted());
    EXPECT_EQ(db.readInteger("id"), 3);  // marked, still there until purged
    // purgeDeleted drops the marked records. When the current record is among them, the cursor
    // moves to the record that followed it, and recordCount falls at once.
    ASSERT_TRUE(db.purgeDeleted());
    EXPECT_EQ(db.readInteger("id"), 4);  // the next record took its place
    EXPECT_EQ(db.recordCount(), 4u);
    ASSERT_OK(db.close());
    EXPECT_EQ(readAll(path), (std::vector<Row>{{1, "a", 0}, {2, "b", 0}, {4, "d", 0}, {5, "e", 0}}));
}

TEST(RecordDatabase, MarksSurviveCloseUntilPurged) {
    TempDir dir;
    const std::string path = dir.file("d.EDB");
    writeRows(path, {{1, "a", 0}, {2, "b", 0}, {3, "c", 0}});
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    // The cursor starts on record 1, so this call marks that record.
    ASSERT_TRUE(db.deleteRecord());  // 1
    ASSERT_TRUE(db.goToLast());
    ASSERT_TRUE(db.deleteRecord());  // 3
    ASSERT_OK(db.close());

    // After reopening, the first record still carries its mark, so marks are stored in the file
    // with the records.
    ASSERT_OK(db.open(path));
    EXPECT_TRUE(db.isDeleted());
    db.skip();
    EXPECT_FALSE(db.isDeleted());
    EXPECT_EQ(db.readInteger("id"), 2);
    ASSERT_TRUE(db.purgeDeleted());  // the current record survives and stays current
    EXPECT_EQ(db.readInteger("id"), 2);
    ASSERT_OK(db.close());
    EXPECT_EQ(readAll(path), (std::vector<Row>{{2, "b", 0}}));
}

TEST(RecordDatabase, PurgingTheLastRecordLeavesTheCursorAfterTheLast) {
    TempDir dir;
    const std::string path = dir.file("d.EDB");
    writeRows(path, {{1, "a", 0}, {2, "b", 0}});
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    // With no record after the removed one, the cursor ends after the last record and one record
    // remains.
    db.goToLast();
    db.deleteRecord();
    db.purgeDeleted();
    EXPECT_TRUE(db.isAfterLast());
    EXPECT_EQ(db.recordCount(), 1u);
}

TEST(RecordDatabase, AFailedOpenActsAsAnEmptyReadOnlyDatabase) {
    TempDir dir;
    const std::string path = dir.file("gone.EDB");
    RecordDatabase db;
    // open reports notFound for a missing file. The object then gives 0 and empty text on reads,
    // and each change tried below fails.
    EXPECT_EQ(db.open(path).code(), StatusCode::notFound);
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(db.isAfterLast());
    EXPECT_FALSE(db.skip());
    EXPECT_FALSE(db.goToLast());
    EXPECT_EQ(db.readInteger("id"), 0);
    EXPECT_EQ(db.readText("id"), "");
    EXPECT_FALSE(db.addBlankRecord());
    EXPECT_FALSE(db.addRecord(std::vector<FieldValue>{std::int64_t{1}}));
    EXPECT_FALSE(db.modify(std::vector<FieldValue>{}));
    EXPECT_FALSE(db.writeInteger("id", 1));
    EXPECT_FALSE(db.writeText("id", "1"));
    EXPECT_FALSE(db.deleteRecord());
    EXPECT_FALSE(db.purgeDeleted());
    // close on a database that never opened returns a failing status.
    EXPECT_FALSE(db.close().ok());
    EXPECT_FALSE(testing::exists(path));  // a failed open never re-creates the file
    EXPECT_FALSE(testing::exists(path + ".tmp"));
}

TEST(RecordDatabase, AFreshObjectIsClosedAndEmpty) {
    // A default-constructed object behaves as one after a failed open does.
    RecordDatabase db;
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(db.isAfterLast());
    EXPECT_FALSE(db.addBlankRecord());
    EXPECT_FALSE(db.close().ok());
}

TEST(RecordDatabase, ChangesReachTheFileOnlyAtClose) {
    TempDir dir;
    const std::string path = dir.file("w.EDB");
    writeRows(path, {{1, "a", 0}});
    const std::string before = readBytes(path);
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    // The new record and its value stay in memory until close, which then rewrites the file and
    // leaves no .tmp file next to it.
    ASSERT_TRUE(db.addBlankRecord());
    ASSERT_TRUE(db.writeInteger("id", 2));
    EXPECT_EQ(readBytes(path), before);
    ASSERT_OK(db.close());
    EXPECT_NE(readBytes(path), before);
    EXPECT_EQ(readAll(path).size(), 2u);
    EXPECT_FALSE(testing::exists(path + ".tmp"));
}

TEST(RecordDatabase, AnUnchangedDatabaseIsNotRewritten) {
    TempDir dir;
    const std::string path = dir.file("u.EDB");
    writeRows(path, {{1, "a", 0}, {2, "b", 0}});
    // The inode and the modification time from stat show whether close replaced or rewrote the
    // file. st_mtim is the POSIX form of that time with nanoseconds.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const std::string bytes = readBytes(path);
    RecordDatabase db;
    ASSERT_OK(db.open(path));
    while (!db.isAfterLast()) {
        db.readInteger("id");
        db.readText("名字");
        db.skip();
    }
    // Reading every record, and purging with nothing marked, do not count as changes, so close has
    // nothing to write.
    db.purgeDeleted();  // nothing marked: nothing changes
    ASSERT_OK(db.close());
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // a rewrite would have renamed a new file in
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(readBytes(path), bytes);
}

TEST(RecordDatabase, AFileThatIsOpenCannotBeOpenedAgain) {
    TempDir dir;
    const std::string path = dir.file("o.EDB");
    writeRows(path, {{1, "a", 0}});
    RecordDatabase first;
    ASSERT_OK(first.open(path));
    RecordDatabase second;
    // While one object holds the file, a second open returns locked and leaves the second object
    // empty.
    EXPECT_EQ(second.open(path).code(), StatusCode::locked);
    EXPECT_TRUE(second.isAfterLast());
    EXPECT_FALSE(RecordDatabase::create(path, kSmallSchema).ok());  // nor replaced underneath
    ASSERT_TRUE(first.addBlankRecord());
    ASSERT_OK(first.close());
    // Once the first object closes and writes its added record, the second open succeeds and sees
    // both records.
    EXPECT_OK(second.open(path));
    EXPECT_EQ(second.recordCount(), 2u);
}

TEST(RecordDatabase, SeveralDatabasesOpenAtOnce) {
    TempDir dir;
    const std::string a = dir.file("a.EDB");
    const std::string b = dir.file("b.EDB");
    const std::string c = dir.file("c.EDB");
    writeRows(a, {{1, "a", 0}});
    writeRows(b, {{1, "b", 0}});
    writeRows(c, {});
    // Each object keeps its own records, cursor and changes, and work on one does not show in the
    // others.
    RecordDatabase da, db, dc;
    ASSERT_OK(da.open(a));
    ASSERT_OK(db.open(b));
    ASSERT_OK(dc.open(c));
    ASSERT_TRUE(da.addBlankRecord());
    ASSERT_TRUE(da.writeText("名字", "a2"));
    ASSERT_TRUE(dc.addBlankRecord());
    ASSERT_TRUE(dc.writeText("名字", "c1"));
    EXPECT_EQ(db.readText("名字"), "b");
    ASSERT_TRUE(db.deleteRecord());
    ASSERT_TRUE(db.purgeDeleted());
    ASSERT_OK(dc.close());  // closed in another order than opened
    ASSERT_OK(da.close());
    ASSERT_OK(db.close());
    // A record added blank with only its name written reads 0 for both id and n.
    EXPECT_EQ(readAll(a), (std::vector<Row>{{1, "a", 0}, {0, "a2", 0}}));
    EXPECT_TRUE(readAll(b).empty());
    EXPECT_EQ(readAll(c), (std::vector<Row>{{0, "c1", 0}}));
}

TEST(RecordDatabase, OpeningAgainClosesThePreviousDatabaseFirst) {
    TempDir dir;
    const std::string a = dir.file("a.EDB");
    const std::string b = dir.file("b.EDB");
    writeRows(a, {});
    writeRows(b, {{1, "b", 0}});
    RecordDatabase db;
    ASSERT_OK(db.open(a));
    ASSERT_TRUE(db.addBlankRecord());
    // Opening again first closes the current database, writing out its added blank record, before
    // it loads the other file.
    ASSERT_OK(db.open(b));
    EXPECT_EQ(db.readText("名字"), "b");
    EXPECT_EQ(readAll(a).size(), 1u);  // a was written and released
}

TEST(RecordDatabase, ADestroyedObjectWritesItsChanges) {
    TempDir dir;
    const std::string path = dir.file("x.EDB");
    writeRows(path, {});
    {
        // Leaving the scope destroys the object, and its destructor writes the added record as
        // close would.
        RecordDatabase db;
        ASSERT_OK(db.open(path));
        ASSERT_TRUE(db.addBlankRecord());
    }
    EXPECT_EQ(readAll(path).size(), 1u);
}

}  // namespace
}  // namespace vorsk
