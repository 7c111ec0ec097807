/*
 * Tests the event editor in two parts. The pure part covers the texts each list cell shows for a
 * RecordedEvent, the source and type choices the form offers, the form a modify command fills from
 * a stored event, and the event a saved form builds. The store part covers what appendEditedEvent,
 * modifyEventWithId, deleteEventWithId and EditorModel do to a recording file on disk. One rule
 * runs through the form tests: a row's type text and its preselected choice must lead back to the
 * same stored type and mouseData, with side buttons told apart by mouseData. Store tests build
 * files with saveRecording, then rewrite ids in place through RecordDatabase.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_form.h"
#include "editor/editor_model.h"
#include "editor/editor_store.h"
#include "editor/event_choices.h"
#include "editor/event_texts.h"
#include "recordings/event_codes.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "storage/record_database.h"
#include "recordings/recording_files.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Only a mouseData of exactly kUpper or exactly kLower names the upper or lower side button. Any
// other value, including 0, both bits (0x30000) or kUpper with a low bit set, makes the text
// generic and preselects no choice.
constexpr int kUpper = 0x20000;
constexpr int kLower = 0x10000;

// Column 2 is the source text and column 3 the type text. Sources 1 and 2 have names, and any
// other source shows the unknown text. A type is named only when its code is listed for that
// source; otherwise it shows as its decimal number, so keyboard code 256 under the mouse source
// shows "256". mouseData matters only for 523 and 524.
TEST(EditorRowTexts, SourceAndTypeForEveryCombination) {
    struct Case { int source, type, mouseData; const char* sourceText; const char* typeText; };
    const Case cases[] = {
        {1, 512, 0, "鼠标", "移动"},          {1, 512, 7, "鼠标", "移动"},  // mouseData not read
        {1, 513, 0, "鼠标", "左键按下"},      {1, 514, 0, "鼠标", "左键弹起"},
        {1, 519, 0, "鼠标", "中键按下"},      {1, 520, 0, "鼠标", "中键弹起"},
        {1, 516, 0, "鼠标", "右键按下"},      {1, 517, 0, "鼠标", "右键弹起"},
        {1, 522, -7864320, "鼠标", "滚轮滚动"},
        {1, 523, kUpper, "鼠标", "上侧键按下"}, {1, 523, kLower, "鼠标", "下侧键按下"},
        {1, 523, 0, "鼠标", "侧键按下"},      {1, 523, kUpper | 1, "鼠标", "侧键按下"},
        {1, 524, kUpper, "鼠标", "上侧键弹起"}, {1, 524, kLower, "鼠标", "下侧键弹起"},
        {1, 524, 0x30000, "鼠标", "侧键弹起"},
        {1, 526, 0, "鼠标", "526"},           {1, 256, 0, "鼠标", "256"},  // unnamed for a mouse
        {2, 256, 0, "键盘", "按下"},          {2, 257, 0, "键盘", "弹起"},
        {2, 260, 0, "键盘", "系统键按下"},    {2, 261, 0, "键盘", "系统键弹起"},
        {2, 512, 0, "键盘", "512"},           {2, -1, 0, "键盘", "-1"},
        {0, 512, 0, "未知", "512"},           {-1, 0, 0, "未知", "0"},
        {3, 256, 0, "未知", "256"},           {1, 260, 0, "鼠标", "260"},
    };
    for (const Case& c : cases) {
        const RecordedEvent e{7, c.source, c.type, 0, 0, 0, 0, 0, c.mouseData};
        EXPECT_EQ(cellTextOf(e, 2), c.sourceText) << c.source << "/" << c.type;
        EXPECT_EQ(cellTextOf(e, 3), c.typeText) << c.source << "/" << c.type << "/" << c.mouseData;
    }
}

// Column 0 is always empty and column 1 holds the id. Columns 4 to 6 hold the three numbers,
// column 7 the key name and column 8 the wait in seconds. A code with no name, such as 164, leaves
// the key cell empty. A column outside 0..kEditorColumnCount-1 gives empty text rather than
// failing.
TEST(EditorRowTexts, WholeRows) {
    struct Case { RecordedEvent event; std::vector<std::string> cells; };
    const Case cases[] = {
        {{1, 2, 256, 0, 0, 0, 65, 120, 0}, {"", "1", "键盘", "按下", "0", "0", "0", "A键", "0.12"}},
        {{2, 2, 257, 0, 0, 0, 164, 0, 0}, {"", "2", "键盘", "弹起", "0", "0", "0", "", "0"}},  // left Alt: no name
        {{3, 1, 522, -1920, 1079, -120, 0, 1500, 0}, {"", "3", "鼠标", "滚轮滚动", "-1920", "1079", "-120", "", "1.5"}},
        {{std::numeric_limits<std::int64_t>::max(), 1, 512, std::numeric_limits<std::int32_t>::min(), 0, 0, 0, 0, 0},
         {"", "9223372036854775807", "鼠标", "移动", "-2147483648", "0", "0", "", "0"}},
    };
    for (const Case& c : cases) {
        for (int column = 0; column < kEditorColumnCount; ++column)
            EXPECT_EQ(cellTextOf(c.event, column), c.cells[column]) << "id " << c.event.id << " column " << column;
        EXPECT_EQ(cellTextOf(c.event, kEditorColumnCount), "");
        EXPECT_EQ(cellTextOf(c.event, -1), "");
    }
}

// Milliseconds are printed as seconds with at most three decimals and no trailing zeros or dot:
// 1500 gives "1.5", 2000 gives "2", and -250 gives "-0.25". The int32 extremes check the whole
// range; the minimum keeps its sign as "-2147483.648".
TEST(EditorRowTexts, SecondsText) {
    const std::pair<int, const char*> cases[] = {
        {1500, "1.5"}, {16, "0.016"}, {2000, "2"}, {0, "0"}, {-250, "-0.25"}, {1, "0.001"}, {1001, "1.001"},
        {120, "0.12"}, {100000, "100"}, {123456789, "123456.789"},
        {std::numeric_limits<std::int32_t>::max(), "2147483.647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483.648"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(secondsText(ms), text) << ms;
}

// The mouse list holds 12 choices in display order rather than code order (519 comes before 516).
// Its last two, 525 and 526, stand for the lower side button and are choice values only, never
// stored types. Any source other than 1 or 2 gets an empty list. choiceIndexOf gives a value's
// position in a list, or -1 when it is absent; 526 sits at index 11.
TEST(EditorChoices, ListsPerSourceWithTheirValues) {
    const auto texts = [](std::span<const Choice> cs) {
        std::vector<std::pair<std::string, int>> out;
        for (const Choice& c : cs) out.emplace_back(std::string(c.text), c.value);
        return out;
    };
    using V = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(texts(sourceChoices()), (V{{"鼠标", 1}, {"键盘", 2}}));
    EXPECT_EQ(texts(eventTypeChoicesFor(1)),
              (V{{"移动", 512}, {"左键按下", 513}, {"左键弹起", 514}, {"中键按下", 519}, {"中键弹起", 520},
                 {"右键按下", 516}, {"右键弹起", 517}, {"滚轮滚动", 522}, {"上侧键按下", 523},
                 {"上侧键放开", 524}, {"下侧键按下", 525}, {"下侧键放开", 526}}));
    EXPECT_EQ(texts(eventTypeChoicesFor(2)), (V{{"按下", 256}, {"弹起", 257}}));
    for (int other : {-1, 0, 3, 256}) EXPECT_TRUE(eventTypeChoicesFor(other).empty()) << other;

    EXPECT_EQ(choiceIndexOf(sourceChoices(), 2), 1);
    EXPECT_EQ(choiceIndexOf(sourceChoices(), 3), -1);
    EXPECT_EQ(choiceIndexOf(eventTypeChoicesFor(1), 526), 11);
    EXPECT_EQ(choiceIndexOf(eventTypeChoicesFor(1), -1), -1);
}

// Every row the list can show either preselects a choice that rebuilds exactly its stored type and
// mouseData, or preselects nothing (and a modify then keeps the stored type). The preselected
// choice's text is the row's type text, but for the released side buttons, offered as "…放开".
TEST(EditorChoices, PreselectedChoiceRebuildsTheStoredType) {
    // preselects is false for rows with a generic side-button type, a system key, or a stored 526.
    // For these, eventTypeChoiceFor yields a value that no list holds.
    struct Row { int source, type, mouseData; bool preselects; };
    const Row rows[] = {
        {1, 512, 0, true},      {1, 513, 0, true},      {1, 514, 0, true},      {1, 519, 0, true},
        {1, 520, 0, true},      {1, 516, 0, true},      {1, 517, 0, true},      {1, 522, 0, true},
        {1, 523, kUpper, true}, {1, 523, kLower, true}, {1, 524, kUpper, true}, {1, 524, kLower, true},
        {1, 523, 0, false},     {1, 524, 0, false},     {2, 256, 0, true},      {2, 257, 0, true},
        {2, 260, 0, false},     {2, 261, 0, false},     {1, 526, 0, false},
    };
    for (const Row& r : rows) {
        const std::string shown = eventTypeText(r.source, r.type, r.mouseData);
        const auto choices = eventTypeChoicesFor(r.source);
        const int index = choiceIndexOf(choices, eventTypeChoiceFor(r.source, r.type, r.mouseData));
        ASSERT_EQ(index >= 0, r.preselects) << shown;
        if (index < 0) continue;
        std::string offered = shown;
        // The released upper and lower buttons are shown with the released ending but offered with
        // the 放开 ending, so the expected offered text swaps that ending.
        if (r.type == 524) offered.replace(offered.size() - std::string("弹起").size(), std::string::npos, "放开");
        EXPECT_EQ(choices[index].text, offered);
        EditorForm form;
        form.sourceValue = r.source;
        form.eventTypeValue = choices[index].value;
        // Building from the chosen source and type alone must restore the stored type and
        // mouseData. For example, the lower-release choice 526 builds type 524 with mouseData
        // kLower.
        const RecordedEvent built = eventFromForm(form);
        EXPECT_EQ(built.eventType, r.type) << shown;
        EXPECT_EQ(built.mouseData, r.mouseData) << shown;
    }
}

// The form a modify command shows for a row, made from the stored event. Before the form was made
// from the event, it was read back from the row's texts; this table held both to the same forms,
// and holds the model to them now.
void expectFormOf(const RecordedEvent* row, const EditorForm& expected, const std::string& what) {
    // Every call starts from a fresh EditorModel. beginModify returns the form for the row, enters
    // modify mode and remembers the row's id. A null row still enters modify mode, but it
    // remembers no id and yields an empty form.
    EditorModel model;
    EXPECT_EQ(model.beginModify(row), expected) << what;
    EXPECT_EQ(model.mode(), EditorMode::modify);
    EXPECT_EQ(model.modifiedId(), row ? std::optional(row->id) : std::nullopt) << what;
}

// typeValue is the choice value, or -1 when nothing is preselected. Lower side buttons map to 525
// and 526, while stored 525 and 526 themselves map to -1. An unknown source gives -1 for both
// source and type. Any mouseData on a keyboard event is ignored, as 256 with kUpper still
// preselects 256.
TEST(EditorModifyForm, ChoicesForEverySourceAndType) {
    struct Case { int source, type, mouseData; int sourceValue, typeValue; };
    const Case cases[] = {
        {1, 512, 0, 1, 512},  {1, 513, 0, 1, 513},  {1, 514, 0, 1, 514},  {1, 519, 0, 1, 519},
        {1, 520, 0, 1, 520},  {1, 516, 0, 1, 516},  {1, 517, 0, 1, 517},
        {1, 522, -7864320, 1, 522}, {1, 522, 7864320, 1, 522}, {1, 512, 5, 1, 512},  // mouseData not read
        {1, 523, kUpper, 1, 523},   {1, 524, kUpper, 1, 524},  // "上侧键弹起" is offered as "上侧键放开"
        {1, 523, kLower, 1, 525},   {1, 524, kLower, 1, 526},
        {1, 523, 0, 1, -1},   {1, 524, 0, 1, -1},   {1, 523, kUpper | 1, 1, -1}, {1, 524, 0x30000, 1, -1},
        {1, 525, kUpper, 1, -1}, {1, 526, kLower, 1, -1},  // no choice is a stored 525 or 526
        {1, 526, 0, 1, -1},   {1, 256, 0, 1, -1},   {1, 257, 0, 1, -1},  {1, 260, 0, 1, -1}, {1, 0, 0, 1, -1},
        {2, 256, 0, 2, 256},  {2, 257, 0, 2, 257},  {2, 256, kUpper, 2, 256},
        {2, 260, 0, 2, -1},   {2, 261, 0, 2, -1},   {2, 512, 0, 2, -1},  {2, 523, kUpper, 2, -1}, {2, -1, 0, 2, -1},
        {0, 512, 0, -1, -1},  {-1, 0, 0, -1, -1},   {3, 256, 0, -1, -1}, {3, 523, kUpper, -1, -1},
        {-2147483647 - 1, 512, 0, -1, -1},
    };
    for (const Case& c : cases) {
        const RecordedEvent e{7, c.source, c.type, 1, 2, 3, 0, 4, c.mouseData};
        // A form in braces lists the source value, type value, x, y, third number, key name and
        // wait text. Here key code 0 leaves the key box empty, and the 4 ms wait shows as "0.004".
        const EditorForm expected{c.sourceValue, c.typeValue, "1", "2", "3", "", "0.004"};
        expectFormOf(&e, expected,
                            std::to_string(c.source) + "/" + std::to_string(c.type) + "/" + std::to_string(c.mouseData));
    }
}

// The wait box uses the same seconds text as the row. A name the display knows, such as "Caps
// Lock键" or "Break", fills the key box, even though saving that text does not give the code back.
// Left Alt (164) leaves the box empty, and the system key types 260 and 261 preselect no type.
TEST(EditorModifyForm, BoxTextsForNumbersKeysAndWaits) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case { RecordedEvent event; EditorForm expected; };
    const Case cases[] = {
        // Waits: the seconds text, rounded as the row shows it.
        {{1, 1, 512, 0, 0, 0, 0, 0, 0}, {1, 512, "0", "0", "0", "", "0"}},
        {{1, 1, 512, 0, 0, 0, 0, 1, 0}, {1, 512, "0", "0", "0", "", "0.001"}},
        {{1, 1, 512, 0, 0, 0, 0, 999, 0}, {1, 512, "0", "0", "0", "", "0.999"}},
        {{1, 1, 512, 0, 0, 0, 0, 1000, 0}, {1, 512, "0", "0", "0", "", "1"}},
        {{1, 1, 512, 0, 0, 0, 0, 1001, 0}, {1, 512, "0", "0", "0", "", "1.001"}},
        {{1, 1, 512, 0, 0, 0, 0, 123456, 0}, {1, 512, "0", "0", "0", "", "123.456"}},
        {{1, 1, 512, 0, 0, 0, 0, -1, 0}, {1, 512, "0", "0", "0", "", "-0.001"}},
        {{1, 1, 512, 0, 0, 0, 0, -250, 0}, {1, 512, "0", "0", "0", "", "-0.25"}},
        {{1, 1, 512, 0, 0, 0, 0, kMax, 0}, {1, 512, "0", "0", "0", "", "2147483.647"}},
        {{1, 1, 512, 0, 0, 0, 0, kMin, 0}, {1, 512, "0", "0", "0", "", "-2147483.648"}},
        // Coordinates and wheel distance, negative and at the ends of their range.
        {{1, 1, 522, -1920, 1079, -120, 0, 10, 0}, {1, 522, "-1920", "1079", "-120", "", "0.01"}},
        {{1, 1, 512, kMin, kMax, kMin, 0, 10, 0}, {1, 512, "-2147483648", "2147483647", "-2147483648", "", "0.01"}},
        // Keys: named, named for show only, nameless (left Alt as recorded, as a system key), out of range.
        {{1, 2, 256, 0, 0, 0, 65, 120, 0}, {2, 256, "0", "0", "0", "A键", "0.12"}},
        {{1, 2, 257, 0, 0, 0, 20, 16, 0}, {2, 257, "0", "0", "0", "Caps Lock键", "0.016"}},
        {{1, 2, 256, 0, 0, 0, 3, 0, 0}, {2, 256, "0", "0", "0", "Break", "0"}},
        {{1, 2, 260, 0, 0, 0, 164, 0, 0}, {2, -1, "0", "0", "0", "", "0"}},
        {{1, 2, 261, 0, 0, 0, 18, 0, 0}, {2, -1, "0", "0", "0", "Alt键", "0"}},
        {{1, 2, 256, 0, 0, 0, -1, 0, 0}, {2, 256, "0", "0", "0", "", "0"}},
        {{1, 2, 256, 0, 0, 0, kMax, 0, 0}, {2, 256, "0", "0", "0", "", "0"}},
        {{1, 1, 513, 0, 0, 0, 65, 0, 0}, {1, 513, "0", "0", "0", "A键", "0"}},  // a key code on a mouse event
    };
    for (const Case& c : cases) expectFormOf(&c.event, c.expected, "wait " + std::to_string(c.event.waitMs));
    // No row selected: nothing chosen, every box empty.
    expectFormOf(nullptr, EditorForm{}, "no row");
}

// Here eventFromForm reads only the source and type. Each choice value becomes its stored type and
// mouseData, and -1 under a known source becomes type -1. A source outside 1 and 2 gives type 0
// whatever value is chosen. The id is 0 in every case, so numbering is left to the store.
TEST(EditorSave, RecordFromEachChoice) {
    struct Case { int source, v, type, mouseData; };
    const Case cases[] = {
        {1, 512, 512, 0},        {1, 513, 513, 0},        {1, 514, 514, 0},        {1, 519, 519, 0},
        {1, 520, 520, 0},        {1, 516, 516, 0},        {1, 517, 517, 0},        {1, 522, 522, 0},
        {1, 523, 523, kUpper},   {1, 524, 524, kUpper},   {1, 525, 523, kLower},   {1, 526, 524, kLower},
        {1, -1, -1, 0},          {2, 256, 256, 0},        {2, 257, 257, 0},        {2, -1, -1, 0},
        {-1, -1, 0, 0},          {-1, 513, 0, 0},         {3, 256, 0, 0},
    };
    for (const Case& c : cases) {
        EditorForm form;
        form.sourceValue = c.source;
        form.eventTypeValue = c.v;
        const RecordedEvent e = eventFromForm(form);
        EXPECT_EQ(e.source, c.source);
        EXPECT_EQ(e.eventType, c.type) << c.source << "/" << c.v;
        EXPECT_EQ(e.mouseData, c.mouseData) << c.source << "/" << c.v;
        EXPECT_EQ(e.id, 0);
    }
}

// The fraction of a millisecond is dropped, so "0.0015" gives 1 and "1.005" gives 1004, one below
// its decimal value. Full-width digits and leading blanks are accepted, and text that is not a
// number gives 0. Results clamp to the int32 range, including "1e999" and "-99999999".
TEST(EditorSave, NumbersAndKeyFromTheBoxes) {
    struct Case { const char* wait; int waitMs; };
    const Case waits[] = {
        {"0.0015", 1}, {"1.9999", 1999}, {"-1", -1000}, {"1.005", 1004}, {"", 0}, {"0.5", 500},
        {"１.５", 1500}, {"  2", 2000}, {"abc", 0}, {"1e3", 1000000}, {"99999999", 2147483647},
        {"-99999999", -2147483647 - 1}, {"1e999", 2147483647},
    };
    for (const Case& c : waits) {
        EditorForm form;
        form.waitSeconds = c.wait;
        EXPECT_EQ(eventFromForm(form).waitMs, c.waitMs) << c.wait;
    }

    // Number boxes keep their leading digits, so "12a3" gives 12, and values beyond int32 clamp to
    // its ends. A key name counts only when it maps back to a code: "A键" gives 65.
    EditorForm form{2, 257, "100", "-200", "12a3", "A键", ""};
    RecordedEvent e = eventFromForm(form);
    EXPECT_EQ(e, (RecordedEvent{0, 2, 257, 100, -200, 12, 65, 0, 0}));
    form = EditorForm{1, 512, "99999999999", "-99999999999", " x", "Caps Lock键", "0.5"};
    e = eventFromForm(form);
    EXPECT_EQ(e, (RecordedEvent{0, 1, 512, 2147483647, -2147483647 - 1, 0, 0, 500, 0}));  // shown name is not accepted
}

// modifiedEvent merges the form into the stored event. A type choice of -1 keeps the stored type
// and mouseData. A box whose text equals the row's own text keeps the stored value exactly, and
// any other text is parsed afresh. So the untouched "Caps Lock键" keeps code 20, though that text
// alone would save as 0, and wait 1001 survives while the retyped "1.0010" becomes 1000.
TEST(EditorSave, ModifyKeepsWhatTheUserDidNotTouch) {
    const RecordedEvent upperRelease{5, 1, 524, 10, 20, 0, 0, 1001, kUpper};
    const RecordedEvent capsLock{6, 2, 256, 0, 0, 0, 20, 16, 0};
    const RecordedEvent leftAlt{7, 2, 260, 0, 0, 0, 164, 0, 0};
    // formFor fills every box with the row's own cell texts from columns 4 to 8, which is what a
    // user sees on opening the row unchanged. v is the chosen type value.
    const auto formFor = [](const RecordedEvent& e, int v) {
        return EditorForm{e.source, v, cellTextOf(e, 4), cellTextOf(e, 5), cellTextOf(e, 6), cellTextOf(e, 7),
                          cellTextOf(e, 8)};
    };
    struct Case { const char* what; RecordedEvent stored; EditorForm form; RecordedEvent expected; };
    std::vector<Case> cases = {
        {"untouched side release", upperRelease, formFor(upperRelease, -1), upperRelease},
        {"untouched caps lock, 16 ms", capsLock, formFor(capsLock, -1), capsLock},
        {"untouched nameless key, system type", leftAlt, formFor(leftAlt, -1), leftAlt},
        {"side release chosen again", upperRelease, formFor(upperRelease, 524), upperRelease},
        {"changed to the lower button", upperRelease, formFor(upperRelease, 526), {5, 1, 524, 10, 20, 0, 0, 1001, kLower}},
    };
    EditorForm changed = formFor(capsLock, 257);
    changed.keyName = "B键";
    changed.waitSeconds = "1.5";
    changed.x = "3";
    // Only the boxes changed here differ: the type becomes 257, "B键" gives code 66, "1.5" gives
    // 1500 ms and x becomes 3. y stays 0 from its unchanged text, and an emptied box in the next
    // case saves as 0.
    cases.push_back({"every field changed", capsLock, changed, {6, 2, 257, 3, 0, 0, 66, 1500, 0}});
    EditorForm cleared = formFor(upperRelease, -1);
    cleared.waitSeconds = "";
    cleared.x = "";
    cases.push_back({"wait and x emptied", upperRelease, cleared, {5, 1, 524, 0, 20, 0, 0, 0, kUpper}});
    EditorForm otherWait = formFor(upperRelease, -1);
    otherWait.waitSeconds = "1.0010";  // a different text for the same number is a typed value
    cases.push_back({"retyped wait", upperRelease, otherWait, {5, 1, 524, 10, 20, 0, 0, 1000, kUpper}});
    // A changed source with no type chosen takes the empty choice's type: the stored one belongs to
    // the other kind of input.
    const RecordedEvent leftPress{8, 1, 513, 7, 8, 0, 0, 5, 0};
    EditorForm toKeyboard = formFor(leftPress, -1);
    toKeyboard.sourceValue = 2;
    cases.push_back({"mouse press made a keyboard record", leftPress, toKeyboard, {8, 2, -1, 7, 8, 0, 0, 5, 0}});
    EditorForm sideToKeyboard = formFor(upperRelease, -1);
    sideToKeyboard.sourceValue = 2;
    cases.push_back({"side release made a keyboard record", upperRelease, sideToKeyboard, {5, 2, -1, 10, 20, 0, 0, 1001, 0}});
    EditorForm toMouse = formFor(capsLock, -1);
    toMouse.sourceValue = 1;
    cases.push_back({"key press made a mouse record", capsLock, toMouse, {6, 1, -1, 0, 0, 0, 20, 16, 0}});
    EditorForm noSource = formFor(upperRelease, -1);
    noSource.sourceValue = -1;
    // Emptying the source gives type 0 and clears mouseData, matching what eventFromForm builds
    // for an unknown source. Positions, key code and wait stay as stored.
    cases.push_back({"source emptied", upperRelease, noSource, {5, -1, 0, 10, 20, 0, 0, 1001, 0}});
    EditorForm toKeyboardTyped = formFor(leftPress, 257);
    toKeyboardTyped.sourceValue = 2;
    // A type chosen together with a new source is used as chosen, and the stored type is not
    // consulted.
    cases.push_back({"source changed, type chosen", leftPress, toKeyboardTyped, {8, 2, 257, 7, 8, 0, 0, 5, 0}});
    for (const Case& c : cases) EXPECT_EQ(modifiedEvent(c.form, c.stored), c.expected) << c.what;
}

// Each test gets its own temporary directory holding r.EDB.
class EditorStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.file("r.EDB");

    // Each saved event has x equal to id times 10 and a 5 ms wait. The ids are then written one
    // record at a time in file order, so they must be given in the order wanted on disk.
    void save(std::initializer_list<std::int64_t> ids) {
        EventList events;
        for (auto id : ids) events.push_back({id, 1, 512, static_cast<std::int32_t>(id) * 10, 0, 0, 0, 5, 0});
        ASSERT_OK(saveRecording(path, events));
        // With no ids there is nothing to renumber, so the database is not reopened.
        if (ids.size() == 0) return;
        // saveRecording numbers from 1; put the wanted ids in place.
        RecordDatabase db;
        ASSERT_OK(db.open(path));
        for (auto id : ids) {
            ASSERT_TRUE(db.writeInteger(field::id, id));
            db.skip();
        }
        ASSERT_OK(db.close());
    }
    // Reads the ids back in stored order, which the tests compare as whole lists.
    std::vector<std::int64_t> ids() {
        std::vector<std::int64_t> out;
        for (const RecordedEvent& e : testing::storedEvents(path)) out.push_back(e.id);
        return out;
    }
};

// An add takes the highest stored id plus one, so saving {1, 2, 3} and adding gives id 4 with the
// form's numbers and 500 ms. Deleting by id text removes one record, and an absent or empty id
// gives notFound. After 4 and 2 are deleted the highest left is 3, so the next add takes 4 and the
// gap at 2 stays.
TEST_F(EditorStoreTest, AddNumbersAfterTheLastRecord) {
    save({1, 2, 3});
    const EditorForm form{1, 512, "100", "200", "", "", "0.5"};
    ASSERT_OK(appendEditedEvent(path, form));
    const EventList events = testing::storedEvents(path);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events.back(), (RecordedEvent{4, 1, 512, 100, 200, 0, 0, 500, 0}));

    ASSERT_OK(deleteEventWithId(path, "4"));
    ASSERT_OK(deleteEventWithId(path, "2"));
    EXPECT_EQ(deleteEventWithId(path, "2").code(), StatusCode::notFound);
    EXPECT_EQ(deleteEventWithId(path, "").code(), StatusCode::notFound);
    ASSERT_OK(appendEditedEvent(path, form));  // the highest id is given again
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 3, 4}));
}

// An empty recording has no last id, so the first add gets 1, and empty number boxes save as 0.
TEST_F(EditorStoreTest, AddToAnEmptyRecordingGivesIdOne) {
    save({});
    ASSERT_OK(appendEditedEvent(path, EditorForm{2, 257, "", "", "", "A键", ""}));
    EXPECT_EQ(testing::storedEvents(path), (EventList{{1, 2, 257, 0, 0, 0, 65, 0, 0}}));
}

// Every failing add leaves the disk as it was: no file is made at a missing path, a damaged file
// keeps its bytes, and a recording whose highest id is the int64 maximum refuses because no next
// id exists.
TEST_F(EditorStoreTest, AddFailsCleanly) {
    // Missing database: not created by the add.
    EXPECT_FALSE(appendEditedEvent(path, EditorForm{}).ok());
    EXPECT_FALSE(testing::exists(path));
    // Damaged database: left as it was.
    writeBytes(path, "not a record file");
    EXPECT_FALSE(appendEditedEvent(path, EditorForm{}).ok());
    EXPECT_EQ(readBytes(path), "not a record file");
    // The last id cannot be followed.
    save({1, std::numeric_limits<std::int64_t>::max()});
    const std::string before = readBytes(path);
    EXPECT_FALSE(appendEditedEvent(path, EditorForm{}).ok());
    EXPECT_EQ(readBytes(path), before);
}

// Only the record whose id text matches exactly is rewritten, and its id stays 3. Its neighbours
// keep x 10 and 70. "03", "3 " and "-1" match nothing, and a miss returns notFound without
// touching the file.
TEST_F(EditorStoreTest, ModifyRewritesTheRecordWithThatId) {
    save({1, 3, 7});
    const EditorForm form{2, 256, "1", "2", "3", "A键", "0.25"};
    EXPECT_OK(modifyEventWithId(path, "3", form));
    EventList events = testing::storedEvents(path);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], (RecordedEvent{3, 2, 256, 1, 2, 3, 65, 250, 0}));
    EXPECT_EQ(events[0].x, 10);
    EXPECT_EQ(events[2].x, 70);

    const std::string before = readBytes(path);
    for (const char* gone : {"2", "", "-1", "03", "3 "})
        EXPECT_EQ(modifyEventWithId(path, gone, form).code(), StatusCode::notFound) << gone;
    EXPECT_EQ(readBytes(path), before);

    writeBytes(path, "damaged");
    // On a damaged file, modify reports notFound because no record could match, while delete
    // reports damaged. Neither changes the bytes, and storedEvents reads the file as empty.
    EXPECT_EQ(modifyEventWithId(path, "3", form).code(), StatusCode::notFound);  // no record to match
    EXPECT_EQ(deleteEventWithId(path, "3").code(), StatusCode::damaged);
    EXPECT_EQ(readBytes(path), "damaged");
    EXPECT_TRUE(testing::storedEvents(path).empty());
}

// A save does what the last command chose and says so; saves and deletes leave the mode and the
// remembered record as they are.
TEST_F(EditorStoreTest, ModelSavesAsTheLastCommandChose) {
    save({1, 2, 3});
    const EditorForm form{1, 512, "100", "200", "", "", "0.5"};
    EditorModel model;
    const std::string untouched = readBytes(path);
    EXPECT_EQ(model.save(path, form), std::nullopt) << "no command chosen yet";
    EXPECT_EQ(readBytes(path), untouched);

    model.beginAdd();
    EXPECT_EQ(model.save(path, form), "新增成功");
    EXPECT_EQ(model.save(path, form), "新增成功");
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(model.save(std::nullopt, form), "新增失败") << "a name leading out of config opens nothing";

    // second is a value taken before the modify, so it keeps id 2 and its old fields when it is
    // passed to beginModify and deleteEvent later.
    const RecordedEvent second = testing::storedEvents(path)[1];
    EditorForm shown = model.beginModify(&second);
    shown.x = "7";
    EXPECT_EQ(model.save(path, shown), "修改成功");
    EXPECT_EQ(testing::storedEvents(path)[1], (RecordedEvent{2, 1, 512, 7, 0, 0, 0, 5, 0}));
    EXPECT_EQ(model.save(std::nullopt, shown), "修改失败");

    // deleteEvent is static and treats a null row or a nullopt path as nothing to do, returning ok
    // without touching the file.
    EXPECT_TRUE(EditorModel::deleteEvent(path, nullptr).ok());  // no row selected
    EXPECT_TRUE(EditorModel::deleteEvent(std::nullopt, &second).ok());
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(EditorModel::deleteEvent(path, &second).ok());
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 3, 4, 5}));
    EXPECT_EQ(model.mode(), EditorMode::modify);
    const std::string afterDelete = readBytes(path);
    // Once the remembered id is gone, save returns nullopt rather than a failure text, and the
    // byte comparison further down shows it wrote nothing.
    EXPECT_EQ(model.save(path, shown), std::nullopt) << "the remembered record is gone";
    (void)model.beginModify(nullptr);
    EXPECT_EQ(model.save(path, shown), std::nullopt) << "no record remembered";
    model.forgetMode();
    EXPECT_EQ(model.save(path, shown), std::nullopt) << "another recording was opened";
    EXPECT_EQ(readBytes(path), afterDelete);
}

}  // namespace
}  // namespace vorsk
