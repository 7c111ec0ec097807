// Vorsk.ini: the bytes written, every option read back, what a hand-edited or foreign file costs,
// and the merge of two running copies' changes.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "common/ascii_case.h"
#include "common/number_text.h"
#include "common/text_codec.h"
#include "exchange/text_decoding.h"
#include "keys/key_capture.h"
#include "support/utf16_bytes.h"

namespace vorsk {

// Failures show the settings as the file would hold them.
void PrintTo(const Settings& settings, std::ostream* out) { *out << "\n" << settingsFileText(settings).substr(3); }

namespace {

using namespace std::string_literals;

// Short names for the modifier flags, so a key combination reads as {'A', C | S} and C | S | A
// sets all three.
constexpr Modifiers N = Modifiers::none, C = Modifiers::ctrl, S = Modifiers::shift, A = Modifiers::alt;
// Virtual-key codes are written to the file in decimal: kF8 = 0x77 appears as Record=119, kF4 =
// 0x73 as Replay=115, kF9 = 0x78 as Record=120 and kF10 = 0x79 as AutoClick=121.
constexpr int kF4 = 0x73, kF8 = 0x77, kF9 = 0x78, kF10 = 0x79;
// Positions, points, click limits and counts must round-trip exactly at the int32 limits. One past
// them, as in X=2147483648 or Count=-2147483649, is refused in ABadValueCostsOnlyItsOption.
constexpr auto kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr auto kI32Min = std::numeric_limits<std::int32_t>::min();

// One option changed from its default; every option has at least one row, so a field the file
// forgets fails the round trip and the merge below.
struct Change {
    // Labels the row in failure output, both in the round trip and in the "changes nothing" check.
    const char* name;
    // Mutates a default-constructed Settings. EveryOptionReadsBack requires the result to differ
    // from Settings{}.
    std::function<void(Settings&)> apply;
};

// A function-local static built on the first call, so every test shares one table and the returned
// reference stays valid. EveryOptionReadsBack copies it before appending its own rows.
const std::vector<Change>& singleChanges() {
    // Several options get edge rows: zero, negative, the int32 limits, a 32-character text, and
    // replay speed at 0.1 and 10. The float interval rows go through intervalSecondsOf, so each
    // value is one the box itself can produce.
    static const std::vector<Change> changes = {
        {"mode", [](Settings& s) { s.mode = HotkeyMode::recordReplay; }},
        {"stop on user input", [](Settings& s) { s.stopOnUserInput = true; }},
        {"position", [](Settings& s) { s.windowPosition = WindowPosition{-1920, 1080}; }},
        {"position at zero", [](Settings& s) { s.windowPosition = WindowPosition{0, 0}; }},
        {"position at the limits", [](Settings& s) { s.windowPosition = WindowPosition{kI32Min, kI32Max}; }},
        {"source middle", [](Settings& s) { s.clickSource = ClickSource::middle; }},
        {"source right", [](Settings& s) { s.clickSource = ClickSource::right; }},
        {"source key", [](Settings& s) { s.clickSource = ClickSource::key; }},
        {"click key", [](Settings& s) { s.clickKey = {'A', C | S}; }},
        {"click key without modifiers", [](Settings& s) { s.clickKey = {13, N}; }},
        {"click key of modifiers only", [](Settings& s) { s.clickKey = {0, C | A}; }},
        {"click key without a name", [](Settings& s) { s.clickKey = {93, S}; }},
        {"interval", [](Settings& s) { s.intervalSeconds = 0.25f; }},
        {"interval zero", [](Settings& s) { s.intervalSeconds = 0.0f; }},
        {"interval negative", [](Settings& s) { s.intervalSeconds = -3.0f; }},
        {"interval tiny", [](Settings& s) { s.intervalSeconds = intervalSecondsOf("1.23457e-07"); }},
        {"interval huge", [](Settings& s) { s.intervalSeconds = intervalSecondsOf("3.40282e+38"); }},
        {"interval of six digits", [](Settings& s) { s.intervalSeconds = intervalSecondsOf("123.457"); }},
        {"click at point", [](Settings& s) { s.clickAtPoint = true; }},
        {"point", [](Settings& s) { s.clickPoint = {-1280, 200}; }},
        {"point at the limits", [](Settings& s) { s.clickPoint = {kI32Max, kI32Min}; }},
        {"stop after clicks", [](Settings& s) { s.stopAfterClicks = true; }},
        {"click limit", [](Settings& s) { s.clickLimit = 250; }},
        {"click limit negative", [](Settings& s) { s.clickLimit = -3; }},
        {"click limit highest", [](Settings& s) { s.clickLimit = kI32Max; }},
        {"count", [](Settings& s) { s.replayCount = 7; }},
        {"count zero", [](Settings& s) { s.replayCount = 0; }},
        {"count lowest", [](Settings& s) { s.replayCount = kI32Min; }},
        {"count highest", [](Settings& s) { s.replayCount = kI32Max; }},
        {"endless", [](Settings& s) { s.endless = true; }},
        {"random extra", [](Settings& s) { s.randomExtra = true; }},
        {"random min", [](Settings& s) { s.randomMinText = "0.5"; }},
        {"random min empty", [](Settings& s) { s.randomMinText = ""; }},
        {"random max as typed", [](Settings& s) { s.randomMaxText = "-.-1..2"; }},
        {"random max of 32", [](Settings& s) { s.randomMaxText = std::string(32, '9'); }},
        {"speed", [](Settings& s) { s.replaySpeed = 2.5; }},
        {"speed slowest", [](Settings& s) { s.replaySpeed = 0.1; }},
        {"speed fastest", [](Settings& s) { s.replaySpeed = 10; }},
        {"speed of many digits", [](Settings& s) { s.replaySpeed = 1.0 / 3; }},
        {"record key", [](Settings& s) { s.recordKey = {kF9, C}; }},
        {"record key with every modifier", [](Settings& s) { s.recordKey = {'R', C | S | A}; }},
        {"record key side button", [](Settings& s) { s.recordKey = {kVirtualKeySideBack, N}; }},
        {"replay key", [](Settings& s) { s.replayKey = {kVirtualKeySideForward, N}; }},
        {"replay key modifiers", [](Settings& s) { s.replayKey = {kF4, S}; }},
        {"auto-click key", [](Settings& s) { s.autoClickKey = {kF10, A}; }},
        {"auto-click key as the replay key", [](Settings& s) { s.autoClickKey = {kF4, N}; }},
    };
    return changes;
}

// Every option away from its default at once.
Settings allChanged() {
    // Starts from the defaults and moves every field. These exact values are spelled out in
    // WrittenBytes; for example clickPoint {-100, 300} is written as PointX=-100 and PointY=300.
    Settings s;
    s.mode = HotkeyMode::recordReplay;
    s.stopOnUserInput = true;
    s.windowPosition = WindowPosition{-1920, 1080};
    // The source is set to key so that the click key set just below is the one in use.
    s.clickSource = ClickSource::key;
    s.clickKey = {'A', C | S};
    s.intervalSeconds = 0.25f;
    s.clickAtPoint = true;
    s.clickPoint = {-100, 300};
    s.stopAfterClicks = true;
    s.clickLimit = 50;
    s.replayCount = 7;
    s.endless = true;
    s.randomExtra = true;
    s.randomMinText = "0.5";
    // The random bounds are kept as typed text, so "-1.25" is written back unchanged as
    // RandomMax=-1.25.
    s.randomMaxText = "-1.25";
    // The value lies inside the speed range the reader accepts: the speed rows accept 0.1 and 10
    // and refuse 0.09 and 10.5.
    s.replaySpeed = 0.5;
    // The record and auto-click keys both default to F8 and are moved to different keys here. The
    // replay key becomes the side button, which is written as Replay=6.
    s.recordKey = {kF9, C};
    s.replayKey = {kVirtualKeySideForward, N};
    s.autoClickKey = {kF10, A};
    return s;
}

// Where the first line that starts with `start` begins, and where the next one does.
std::pair<std::size_t, std::size_t> lineStartingWith(const std::string& text, std::string_view start) {
    // Searching for "\r\n" plus the start makes only a match at the beginning of a line count.
    // "X=" alone would also hit inside "PointX=", but "\r\nX=" finds only the [Window] line. The
    // file's first line can never match, and here it is always a comment.
    const std::size_t at = text.find("\r\n"s + std::string(start));
    // Throws, so a misspelled start fails the test loudly instead of leaving the text unedited.
    if (at == std::string::npos) throw std::invalid_argument("no line starts with " + std::string(start));
    // at + 2 steps over the found "\r\n" to the line's first character. The second value is one
    // past the line's own "\r\n", which is where the next line begins.
    return {at + 2, text.find("\r\n", at + 2) + 2};
}

// The text with the line that starts with `start` replaced by `line` (removed when empty).
std::string withLine(std::string text, std::string_view start, std::string_view line) {
    const auto [begin, end] = lineStartingWith(text, start);
    // The whole line is replaced together with its line end. A non-empty replacement gets "\r\n"
    // appended, so "Count=3\r\nCount=9" becomes two full lines. An empty one removes the line
    // without leaving a blank line behind.
    text.replace(begin, end - begin, line.empty() ? std::string() : std::string(line) + "\r\n");
    return text;
}

// The text with `lines` after the line that starts with `start`.
std::string withLineAfter(std::string text, std::string_view start, std::string_view lines) {
    // The insertion goes at the start of the following line, so the inserted lines fall inside the
    // same section as the named line.
    text.insert(lineStartingWith(text, start).second, std::string(lines) + "\r\n");
    return text;
}

// Only ASCII letters change. The UTF-8 bytes of the Chinese heading lie outside 'a'..'z' and are
// kept, so the text stays valid UTF-8.
std::string upperCased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Drops the three-byte UTF-8 mark that settingsFileText writes first. Every caller passes text
// from settingsFileText, which always begins with it.
std::string withoutMark(std::string_view text) { return std::string(text.substr(3)); }

using testing::utf16Bytes;

// Several defaults are checked through the box-text helpers, so the test states what the window
// shows: an empty click-key box, "0.01", "1", and an empty click-limit box, which the written file
// stores as ClickLimit=0.
TEST(Settings, DefaultsAreTheMainWindowAsItOpens) {
    const Settings s;
    EXPECT_EQ(s.mode, HotkeyMode::autoClick);
    // The position is empty until the window has been placed. WrittenBytes shows that the [Window]
    // section is then left out of the file.
    EXPECT_FALSE(s.windowPosition);
    EXPECT_EQ(s.clickSource, ClickSource::left);
    EXPECT_EQ(keyComboText(s.clickKey.virtualKey, s.clickKey.modifiers), "");
    EXPECT_EQ(decimalBoxText(s.intervalSeconds), "0.01");
    EXPECT_EQ(wholeNumberBoxText(s.replayCount), "1");
    EXPECT_FALSE(s.endless);
    EXPECT_FALSE(s.randomExtra);
    EXPECT_EQ(s.randomMinText, "0.01");
    EXPECT_EQ(s.randomMaxText, "0.10");
    EXPECT_EQ(s.replaySpeed, 1.0);
    EXPECT_FALSE(s.clickAtPoint);
    EXPECT_EQ(s.clickPoint, (ScreenPoint{0, 0}));
    EXPECT_FALSE(s.stopAfterClicks);
    EXPECT_EQ(wholeNumberBoxText(s.clickLimit), "");
    EXPECT_FALSE(s.stopOnUserInput);
    EXPECT_EQ(s.recordKey, (ActivityKey{kF8, N}));
    EXPECT_EQ(s.replayKey, (ActivityKey{kF4, N}));
    EXPECT_EQ(s.autoClickKey, (ActivityKey{kF8, N}));
}

// Each row pairs a box text with the float it yields. Trailing text is dropped ("1.5秒" gives 1.5),
// full-width digits count ("１.５" gives 1.5), and text with no number gives 0. "1e400" saturates at
// the float maximum. Values keep six significant digits, so "0.0123456789" gives 0.0123457f and
// "123456789" gives 1.23457e+08f.
TEST(Settings, IntervalIsWhatTheBoxKeeps) {
    struct Case { const char* text; float seconds; };
    const Case cases[] = {
        {"0.01", 0.01f}, {"", 0.0f}, {"abc", 0.0f}, {"0", 0.0f}, {"0.0123456789", 0.0123457f},
        {"1.5秒", 1.5f}, {"１.５", 1.5f}, {"-2", -2.0f}, {"1e400", 3.40282e+38f}, {"123456789", 1.23457e+08f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(intervalSecondsOf(c.text), c.seconds) << c.text;
        // The value's own text is the box's text, and reads back to the same value.
        EXPECT_EQ(decimalBoxText(intervalSecondsOf(c.text)), tidyDecimalText(c.text)) << c.text;
        // Reading the value's box text again gives the same float. That is why the interval rows
        // in singleChanges are built through intervalSecondsOf: such values survive the file's
        // text form unchanged.
        EXPECT_EQ(intervalSecondsOf(decimalBoxText(intervalSecondsOf(c.text))), intervalSecondsOf(c.text)) << c.text;
    }
}

// The file must match byte for byte. It holds the UTF-8 mark and three comment lines, then a blank
// line before each section heading, CRLF line ends throughout, and keys as decimal codes.
TEST(SettingsFile, WrittenBytes) {
    const std::string heading =
        "\xEF\xBB\xBF"
        "; Vorsk 设置文件：Vorsk 会自动改写它，手工修改请在 Vorsk 关闭时进行。\r\n"
        "; Vorsk settings: Vorsk rewrites this file; edit it by hand only while Vorsk is closed.\r\n"
        "; 按键以虚拟键码（十进制）保存。Keys are stored as virtual-key codes (decimal).\r\n";
    // With the defaults there is no [Window] section, because the position is unset. An empty
    // modifier set is written as an empty value, and the empty click key as Key=0.
    EXPECT_EQ(settingsFileText(Settings{}),
              heading +
                  "\r\n[General]\r\nMode=autoclick\r\nStopOnUserInput=0\r\n"
                  "\r\n[AutoClick]\r\nSource=left\r\nKey=0\r\nKeyModifiers=\r\nInterval=0.01\r\n"
                  "ClickAtPoint=0\r\nPointX=0\r\nPointY=0\r\nStopAfterClicks=0\r\nClickLimit=0\r\n"
                  "\r\n[Replay]\r\nCount=1\r\nEndless=0\r\nRandomExtra=0\r\nRandomMin=0.01\r\nRandomMax=0.10\r\n"
                  "Speed=1\r\n"
                  "\r\n[Keys]\r\nRecord=119\r\nRecordModifiers=\r\nReplay=115\r\nReplayModifiers=\r\n"
                  "AutoClick=119\r\nAutoClickModifiers=\r\n");
    Settings changed = allChanged();
    // All three modifiers pin down the written order, Ctrl+Shift+Alt. An interval of zero pins
    // down the text "0".
    changed.clickKey = {'A', C | S | A};
    changed.intervalSeconds = 0.0f;
    EXPECT_EQ(settingsFileText(changed),
              heading +
                  "\r\n[General]\r\nMode=record\r\nStopOnUserInput=1\r\n"
                  "\r\n[Window]\r\nX=-1920\r\nY=1080\r\n"
                  "\r\n[AutoClick]\r\nSource=key\r\nKey=65\r\nKeyModifiers=Ctrl+Shift+Alt\r\nInterval=0\r\n"
                  "ClickAtPoint=1\r\nPointX=-100\r\nPointY=300\r\nStopAfterClicks=1\r\nClickLimit=50\r\n"
                  "\r\n[Replay]\r\nCount=7\r\nEndless=1\r\nRandomExtra=1\r\nRandomMin=0.5\r\nRandomMax=-1.25\r\n"
                  "Speed=0.5\r\n"
                  "\r\n[Keys]\r\nRecord=120\r\nRecordModifiers=Ctrl\r\nReplay=6\r\nReplayModifiers=\r\n"
                  "AutoClick=121\r\nAutoClickModifiers=Alt\r\n");
}

// Writes each row's settings and reads them back. The appended "defaults" and "all changed" rows
// need the local copy, since the shared table is const.
TEST(SettingsFile, EveryOptionReadsBack) {
    std::vector<Change> cases = singleChanges();
    cases.push_back({"defaults", [](Settings&) {}});
    cases.push_back({"all changed", [](Settings& s) { s = allChanged(); }});
    for (const auto& c : cases) {
        Settings s;
        c.apply(s);
        const SettingsRead read = readSettingsText(settingsFileText(s));
        // Anything the writer produced must read without damage.
        EXPECT_FALSE(read.damaged) << c.name;
        // On failure, the written text is printed next to the row's name.
        EXPECT_EQ(read.settings, s) << c.name << "\n" << settingsFileText(s);
    }
    // Guards the table itself. A row that left the defaults in place would pass the round trip
    // trivially, and its merge checks would prove nothing.
    for (const auto& c : singleChanges()) {
        Settings s;
        c.apply(s);
        EXPECT_NE(s, Settings{}) << c.name << " changes nothing";
    }
}

TEST(SettingsFile, NoSettingsGiveTheDefaults) {
    // None of these holds a setting: empty input, a UTF-8 or UTF-16 little-endian mark alone,
    // blank lines, ';' and '#' comments, empty sections, and LF-only line ends. Each must read as
    // the defaults and not as damage.
    const std::string cases[] = {
        "", "\xEF\xBB\xBF", "\xFF\xFE", "\r\n\r\n", "   \t\r\n", "; only a comment\r\n# and another\r\n",
        "[General]\r\n[Replay]\r\n", "\xEF\xBB\xBF[Keys]\n",
    };
    for (const auto& bytes : cases) {
        const SettingsRead read = readSettingsText(bytes);
        EXPECT_FALSE(read.damaged) << ::testing::PrintToString(bytes);
        EXPECT_EQ(read.settings, Settings{}) << ::testing::PrintToString(bytes);
    }
}

TEST(SettingsFile, ABadValueCostsOnlyItsOption) {
    // Each row edits one line of the all-changed file. The expected result is all-changed with
    // only that option back at its default, so a bad value is dropped on its own and never affects
    // its neighbours.
    const Settings changed = allChanged();
    const Settings defaults;
    using Fix = std::function<void(Settings&)>;
    // Each Fix resets one option to its default. They capture defaults by reference, and defaults
    // outlives every use inside the loop below.
    const Fix mode = [&](Settings& s) { s.mode = defaults.mode; };
    const Fix position = [&](Settings& s) { s.windowPosition = defaults.windowPosition; };
    const Fix source = [&](Settings& s) { s.clickSource = defaults.clickSource; };
    const Fix clickKey = [&](Settings& s) { s.clickKey = defaults.clickKey; };
    const Fix interval = [&](Settings& s) { s.intervalSeconds = defaults.intervalSeconds; };
    const Fix count = [&](Settings& s) { s.replayCount = defaults.replayCount; };
    const Fix endless = [&](Settings& s) { s.endless = defaults.endless; };
    const Fix randomExtra = [&](Settings& s) { s.randomExtra = defaults.randomExtra; };
    const Fix randomMin = [&](Settings& s) { s.randomMinText = defaults.randomMinText; };
    const Fix randomMax = [&](Settings& s) { s.randomMaxText = defaults.randomMaxText; };
    const Fix record = [&](Settings& s) { s.recordKey = defaults.recordKey; };
    const Fix replay = [&](Settings& s) { s.replayKey = defaults.replayKey; };
    const Fix autoClick = [&](Settings& s) { s.autoClickKey = defaults.autoClickKey; };
    const Fix stopOnInput = [&](Settings& s) { s.stopOnUserInput = defaults.stopOnUserInput; };
    const Fix atPoint = [&](Settings& s) { s.clickAtPoint = defaults.clickAtPoint; };
    const Fix point = [&](Settings& s) { s.clickPoint = defaults.clickPoint; };
    const Fix stopAfter = [&](Settings& s) { s.stopAfterClicks = defaults.stopAfterClicks; };
    const Fix limit = [&](Settings& s) { s.clickLimit = defaults.clickLimit; };
    const Fix speed = [&](Settings& s) { s.replaySpeed = defaults.replaySpeed; };
    // Used when record and replay end up on one key: both fall back.
    const Fix recordAndReplay = [&](Settings& s) { record(s); replay(s); };
    struct Case {
        const char* lineStart;  // the line of the written file to replace
        std::string line;       // its replacement; "" removes it
        Fix fix;                // what the reader makes of the option
    };
    // The file is stricter than the box. "Interval=0.5s" falls back, although
    // intervalSecondsOf("1.5秒") gives 1.5. Exponents work for Interval but "Speed=1e0" is refused,
    // and "Interval=0.5 ; seconds" shows that trailing comments are not stripped. A missing X or Y
    // costs the whole position. A bad KeyModifiers value costs the key code too. "Replay=0120"
    // clashes just as "Replay=120" does, because the clash is found on the parsed value.
    const Case cases[] = {
        {"Mode=", "Mode=banana", mode}, {"Mode=", "Mode=", mode}, {"Mode=", "", mode},
        {"Mode=", "Mode=record replay", mode}, {"Mode=", "Mode=1", mode},
        {"X=", "X=abc", position}, {"X=", "", position}, {"Y=", "", position}, {"Y=", "Y=", position},
        {"X=", "X=2147483648", position}, {"Y=", "Y=-2147483649", position}, {"X=", "X=1.5", position},
        {"Source=", "Source=top", source}, {"Source=", "Source=", source}, {"Source=", "", source},
        {"Key=", "Key=255", clickKey}, {"Key=", "Key=-1", clickKey}, {"Key=", "Key=A", clickKey},
        {"Key=", "", clickKey}, {"Key=", "Key=", clickKey},
        {"KeyModifiers=", "KeyModifiers=Ctrl+Meta", clickKey}, {"KeyModifiers=", "KeyModifiers=Ctrl++Shift", clickKey},
        {"KeyModifiers=", "KeyModifiers=Ctrl+", clickKey}, {"KeyModifiers=", "KeyModifiers=Win", clickKey},
        {"KeyModifiers=", "KeyModifiers=2", clickKey},
        {"Interval=", "Interval=abc", interval}, {"Interval=", "Interval=", interval}, {"Interval=", "", interval},
        {"Interval=", "Interval=inf", interval}, {"Interval=", "Interval=nan", interval},
        {"Interval=", "Interval=1e39", interval}, {"Interval=", "Interval=-1e39", interval},
        {"Interval=", "Interval=0.5s", interval}, {"Interval=", "Interval=0x10", interval},
        {"Interval=", "Interval=0.5 ; seconds", interval}, {"Interval=", "Interval=+-1", interval},
        {"StopOnUserInput=", "StopOnUserInput=yes", stopOnInput}, {"StopOnUserInput=", "", stopOnInput},
        {"ClickAtPoint=", "ClickAtPoint=2", atPoint}, {"ClickAtPoint=", "", atPoint},
        // The point is taken whole: one bad coordinate costs both.
        {"PointX=", "PointX=", point}, {"PointX=", "", point}, {"PointY=", "PointY=1.5", point},
        {"PointY=", "PointY=2147483648", point}, {"PointX=", "PointX=-2147483649", point},
        {"StopAfterClicks=", "StopAfterClicks=true", stopAfter}, {"StopAfterClicks=", "", stopAfter},
        {"ClickLimit=", "ClickLimit=2147483648", limit}, {"ClickLimit=", "ClickLimit=ten", limit},
        {"ClickLimit=", "", limit},
        {"Speed=", "Speed=0", speed}, {"Speed=", "Speed=0.09", speed}, {"Speed=", "Speed=10.5", speed},
        {"Speed=", "Speed=-2", speed}, {"Speed=", "Speed=fast", speed}, {"Speed=", "Speed=", speed},
        {"Speed=", "Speed=nan", speed}, {"Speed=", "Speed=inf", speed}, {"Speed=", "Speed=2x", speed},
        {"Speed=", "Speed=1e0", speed}, {"Speed=", "", speed},
        {"Count=", "Count=2147483648", count}, {"Count=", "Count=-2147483649", count},
        {"Count=", "Count=99999999999999999999", count}, {"Count=", "Count=1.5", count}, {"Count=", "Count=", count},
        {"Count=", "Count=12abc", count}, {"Count=", "Count=-", count}, {"Count=", "Count=+", count},
        {"Count=", "Count=+-3", count}, {"Count=", "Count=1 2", count}, {"Count=", "", count},
        {"Endless=", "Endless=2", endless}, {"Endless=", "Endless=yes", endless}, {"Endless=", "Endless=", endless},
        {"Endless=", "", endless},
        {"RandomExtra=", "RandomExtra=-1", randomExtra}, {"RandomExtra=", "", randomExtra},
        {"RandomMin=", "RandomMin=1a", randomMin}, {"RandomMin=", "RandomMin=" + std::string(33, '1'), randomMin},
        {"RandomMin=", "RandomMin=1,5", randomMin}, {"RandomMin=", "RandomMin=１", randomMin},
        {"RandomMin=", "", randomMin}, {"RandomMax=", "RandomMax=+1", randomMax}, {"RandomMax=", "", randomMax},
        {"Record=", "Record=0", record}, {"Record=", "Record=255", record}, {"Record=", "Record=F9", record},
        {"Record=", "Record=16", record}, {"Record=", "Record=6", record}, {"Record=", "Record=123", record},
        {"Record=", "Record=1", record}, {"Record=", "Record=93", record}, {"Record=", "", record},
        {"RecordModifiers=", "RecordModifiers=Win", record}, {"RecordModifiers=", "RecordModifiers=Ctrl,Alt", record},
        {"Replay=", "Replay=", replay}, {"ReplayModifiers=", "ReplayModifiers=Ctrl", replay},
        {"Replay=", "Replay=65", replay}, {"Replay=", "Replay=32", replay}, {"Replay=", "Replay=27", replay},
        {"Replay=", "Replay=164", replay},
        {"AutoClick=", "AutoClick=5", autoClick}, {"AutoClick=", "", autoClick},
        {"AutoClickModifiers=", "AutoClickModifiers=Alt+Gr", autoClick},
        // Record and replay on one main key: both fall back, whichever was meant.
        {"Replay=", "Replay=120", recordAndReplay}, {"Replay=", "Replay=0120", recordAndReplay},
        {"Replay=", "", replay},
    };
    for (const auto& c : cases) {
        // The all-changed file with one line swapped; an empty c.line deletes it.
        const std::string text = withLine(settingsFileText(changed), c.lineStart, c.line);
        Settings expected = changed;
        c.fix(expected);
        const SettingsRead read = readSettingsText(text);
        // A bad value is not damage. damaged is kept for bytes that are not text, as
        // BytesThatAreNoTextAreDamaged shows.
        EXPECT_FALSE(read.damaged) << c.line;
        EXPECT_EQ(read.settings, expected) << "\"" << c.line << "\"\n" << text;
    }
}

// Lines the writer never produces but the reader accepts. Each expectation starts from allChanged,
// so an empty lambda means the line reads to the value already there: "Count=+7" and full-width
// "Count=０７" both give 7, and "Record=0120" gives 120, which is kF9.
TEST(SettingsFile, ValuesReadForgivingly) {
    const Settings changed = allChanged();
    struct Case {
        const char* lineStart;
        const char* line;
        std::function<void(Settings&)> expect;
    };
    // Value names ignore case. Modifiers may come in any order, with blanks around them and
    // repeats. A missing KeyModifiers line means no modifiers, while a missing Key line costs the
    // whole click key. For duplicates the later line counts even when bad, so "Count=5" followed
    // by "Count=abc" gives the default 1. Headings ignore case and may reopen a section.
    const Case cases[] = {
        {"Mode=", "Mode=AUTOCLICK", [](Settings& s) { s.mode = HotkeyMode::autoClick; }},
        {"Source=", "Source=Middle", [](Settings& s) { s.clickSource = ClickSource::middle; }},
        {"Count=", "Count=+7", [](Settings&) {}},
        {"Count=", "Count=０７", [](Settings&) {}},
        {"Count=", "Count=-2147483648", [](Settings& s) { s.replayCount = kI32Min; }},
        {"Count=", "Count=0", [](Settings& s) { s.replayCount = 0; }},
        {"KeyModifiers=", "KeyModifiers= alt + CTRL ", [](Settings& s) { s.clickKey.modifiers = C | A; }},
        {"KeyModifiers=", "KeyModifiers=Shift+Shift", [](Settings& s) { s.clickKey.modifiers = S; }},
        {"KeyModifiers=", "", [](Settings& s) { s.clickKey.modifiers = N; }},  // no line: no modifiers
        {"Interval=", "Interval=0.0123456789", [](Settings& s) { s.intervalSeconds = 0.0123457f; }},
        {"Interval=", "Interval=1e-3", [](Settings& s) { s.intervalSeconds = 0.001f; }},
        {"Interval=", "Interval=.5", [](Settings& s) { s.intervalSeconds = 0.5f; }},
        {"Interval=", "Interval=+2", [](Settings& s) { s.intervalSeconds = 2.0f; }},
        {"Interval=", "Interval=-0", [](Settings& s) { s.intervalSeconds = 0.0f; }},
        {"X=", "X=+5", [](Settings& s) { s.windowPosition->x = 5; }},
        {"PointX=", "PointX=-0", [](Settings& s) { s.clickPoint.x = 0; }},
        {"Speed=", "Speed=+2", [](Settings& s) { s.replaySpeed = 2; }},
        {"Speed=", "Speed=２．５", [](Settings& s) { s.replaySpeed = 2.5; }},
        {"Speed=", "Speed=.5", [](Settings& s) { s.replaySpeed = 0.5; }},
        {"Speed=", "Speed=10.000", [](Settings& s) { s.replaySpeed = 10; }},
        {"RandomMin=", "RandomMin=", [](Settings& s) { s.randomMinText = ""; }},
        {"RecordModifiers=", "RecordModifiers=shift+alt+ctrl", [](Settings& s) { s.recordKey.modifiers = C | S | A; }},
        {"Record=", "Record=0120", [](Settings&) {}},
        // A later duplicate wins, in the same section or in its heading's second appearance.
        {"Count=", "Count=3\r\nCount=9", [](Settings& s) { s.replayCount = 9; }},
        {"Count=", "Count=3\r\n[General]\r\nMode=autoclick\r\n[replay]\r\nCount=4",
         [](Settings& s) { s.replayCount = 4; s.mode = HotkeyMode::autoClick; }},
        {"Count=", "Count=abc\r\nCount=5", [](Settings& s) { s.replayCount = 5; }},
        {"Count=", "Count=5\r\nCount=abc", [](Settings& s) { s.replayCount = 1; }},  // the last one counts
    };
    for (const auto& c : cases) {
        const std::string text = withLine(settingsFileText(changed), c.lineStart, c.line);
        Settings expected = changed;
        c.expect(expected);
        EXPECT_EQ(readSettingsText(text).settings, expected) << c.line;
    }
}

TEST(SettingsFile, NamesInAnyCaseAndBlanksAround) {
    // The whole file is reshaped the way hand edits might leave it. Case folding also changes
    // values, such as MODE=RECORD and CTRL+SHIFT+ALT, so value matching must ignore case as well
    // as key names.
    const std::string written = settingsFileText(allChanged());
    const auto replaceAll = [](std::string text, std::string_view from, std::string_view to) {
        // The search resumes after the inserted text. Otherwise a replacement that contains
        // `from`, such as " \t= " for "=", would be matched again and the loop would never end.
        for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
            text.replace(at, from.size(), to);
        return text;
    };
    struct Case { const char* what; std::string text; };
    const Case cases[] = {
        {"lower case", asciiLowered(written)},
        {"upper case", upperCased(written)},
        {"blanks around '='", replaceAll(written, "=", " \t= ")},
        {"indented lines", replaceAll(written, "\r\n", "\r\n  \t")},
        {"blanks after values", replaceAll(written, "\r\n", " \t\r\n")},
        {"blanks inside brackets", replaceAll(replaceAll(written, "[", "[ "), "]", " ]")},
        {"line feeds only", replaceAll(written, "\r\n", "\n")},
        {"no mark", withoutMark(written)},
        {"no last line end", written.substr(0, written.size() - 2)},
    };
    for (const auto& c : cases) EXPECT_EQ(readSettingsText(c.text).settings, allChanged()) << c.what << "\n" << c.text;
}

TEST(SettingsFile, LinesThatAreNoSettingAreSkipped) {
    // Each row inserts lines after the named line, and the read must still equal allChanged. The
    // unknown-section rows end with "[Replay]" so that the rest of the real Replay section still
    // belongs to it. Without that line, those options would fall into the unknown section and be
    // lost.
    const Settings changed = allChanged();
    struct Case { const char* after; std::string lines; };
    const Case cases[] = {
        {"Count=", "just some words"},
        {"Count=", "=3"},
        {"Count=", " = "},
        {"Count=", "; Count=3"},
        {"Count=", "# Count=3"},
        {"Count=", "Colour=red"},                          // an unknown key
        {"Count=", "[Extras]\r\nCount=3\r\nMode=autoclick\r\n[Replay]"},  // an unknown section
        {"Count=", "[]\r\nCount=3\r\n[Replay]"},
        {"Count=", "\x01\x02\x7F"},
        {"Mode=", "Count=3"},                             // a known key in another section
    };
    // The control bytes are still valid text, so they are skipped like other noise instead of
    // marking the file damaged.
    for (const auto& c : cases) {
        const std::string text = withLineAfter(settingsFileText(changed), c.after, c.lines);
        EXPECT_EQ(readSettingsText(text).settings, changed) << c.lines;
    }
    // Lines before the first section belong to none.
    EXPECT_EQ(readSettingsText("Count=3\r\nMode=record\r\n").settings, Settings{});
}

TEST(SettingsFile, OtherEncodingsStillRead) {
    // The Chinese comment line gives each encoding non-ASCII bytes, so the reader must actually
    // tell the encodings apart rather than read plain ASCII.
    const Settings changed = allChanged();
    const std::string written = settingsFileText(changed);
    const std::string withChineseComment = withLineAfter(written, "Count=", "; 回放次数：七次");
    const auto gbk = utf8ToGbk(withoutMark(withChineseComment));
    ASSERT_TRUE(gbk);
    // If the GBK bytes happened to be valid UTF-8, the GBK row would only repeat the UTF-8 row.
    ASSERT_NE(firstInvalidUtf8(*gbk), gbk->size()) << "the GBK form must not pass for UTF-8";
    struct Case { const char* what; std::string bytes; };
    const Case cases[] = {
        {"UTF-8 without its mark", withoutMark(withChineseComment)},
        {"GBK, as Notepad saves ANSI", *gbk},
        {"UTF-16 little-endian", utf16Bytes(withoutMark(withChineseComment), false)},
        {"UTF-16 big-endian", utf16Bytes(withoutMark(withChineseComment), true)},
    };
    for (const auto& c : cases) {
        const SettingsRead read = readSettingsText(c.bytes);
        EXPECT_FALSE(read.damaged) << c.what;
        EXPECT_EQ(read.settings, changed) << c.what;
    }
}

TEST(SettingsFile, BytesThatAreNoTextAreDamaged) {
    const std::string written = settingsFileText(allChanged());
    struct Case { const char* what; std::string bytes; const char* line; };
    const Case cases[] = {
        {"a stray byte after the mark", withLineAfter(written, "Mode=", "Count=\xFF"), "第 7 行"},
        {"neither UTF-8 nor GBK", withoutMark(withLineAfter(written, "Count=", "\x80\x80")), "第 "},
        {"an odd UTF-16 length", utf16Bytes("[Replay]\r\nCount=3\r\n", false) + "x", "第 3 行"},
        {"a lone surrogate", "\xFF\xFE" "C\0\x00\xD8"s, "第 1 行"},
        {"zeros, as a cut-off write leaves", std::string(64, '\0'), "第 1 行"},
        {"a NUL inside", withLineAfter(written, "Count=", "Mode=\0record"s), "第 "},
        {"a NUL in UTF-16", utf16Bytes("[General]\r\nMode=record\r\n", false) + "\0\0"s, "第 3 行"},
    };
    for (const auto& c : cases) {
        const SettingsRead read = readSettingsText(c.bytes);
        EXPECT_TRUE(read.damaged) << c.what;
        EXPECT_EQ(read.settings, Settings{}) << c.what;
        EXPECT_TRUE(read.damage.starts_with(c.line)) << c.what << ": " << read.damage;
    }
}

// mergeSettings takes the settings on disk, the ones this copy loaded and this copy's current
// ones. The rows show the rule per option: this copy's value wins where it differs from the loaded
// one, and otherwise the disk's value stays.
TEST(SettingsFile, MergeTakesWhatThisCopyChanged) {
    const Settings defaults;
    // Each option, changed by this copy or by the other one alone, survives the merge.
    for (const auto& c : singleChanges()) {
        Settings changed;
        c.apply(changed);
        EXPECT_EQ(mergeSettings(defaults, defaults, changed), changed) << c.name << " changed here";
        EXPECT_EQ(mergeSettings(changed, defaults, defaults), changed) << c.name << " changed there";
        EXPECT_EQ(mergeSettings(changed, changed, defaults), defaults) << c.name << " undone here";
    }

    // The defaults with one change applied, used to build the rows briefly.
    const auto with = [](std::function<void(Settings&)> change) {
        Settings s;
        change(s);
        return s;
    };
    struct Case { const char* what; Settings onDisk, base, mine, merged; };
    // Compound options merge as single units. For the position, the loaded value is {10,40}, the
    // disk's {30,40} and this copy's {10,20}. Only y was changed here, yet the result is this
    // copy's whole {10,20}, not the mix {30,20}. Keys move together with their modifiers in the
    // same way.
    const Case cases[] = {
        {"nothing changed", defaults, defaults, defaults, defaults},
        {"only the other copy changed", allChanged(), defaults, defaults, allChanged()},
        {"only this copy changed", defaults, defaults, allChanged(), allChanged()},
        {"both changed, one option alike", allChanged(), defaults,
         with([](Settings& s) { s.replayCount = 2; s.mode = HotkeyMode::recordReplay; }),
         with([&](Settings& s) { s = allChanged(); s.replayCount = 2; })},
        {"different options",
         with([](Settings& s) { s.replayCount = 9; }), defaults,
         with([](Settings& s) { s.intervalSeconds = 0.5f; }),
         with([](Settings& s) { s.replayCount = 9; s.intervalSeconds = 0.5f; })},
        {"the same option: this copy's",
         with([](Settings& s) { s.replayCount = 9; }), defaults,
         with([](Settings& s) { s.replayCount = 3; }),
         with([](Settings& s) { s.replayCount = 3; })},
        {"set back to what it was: the other copy's",
         with([](Settings& s) { s.replayCount = 9; }), with([](Settings& s) { s.replayCount = 5; }),
         with([](Settings& s) { s.replayCount = 5; }),
         with([](Settings& s) { s.replayCount = 9; })},
        {"the position whole",
         with([](Settings& s) { s.windowPosition = WindowPosition{30, 40}; }),
         with([](Settings& s) { s.windowPosition = WindowPosition{10, 40}; }),
         with([](Settings& s) { s.windowPosition = WindowPosition{10, 20}; }),
         with([](Settings& s) { s.windowPosition = WindowPosition{10, 20}; })},
        {"a position the other copy removed",
         defaults, with([](Settings& s) { s.windowPosition = WindowPosition{1, 2}; }),
         with([](Settings& s) { s.windowPosition = WindowPosition{1, 2}; }), defaults},
        {"a key with its modifiers",
         with([](Settings& s) { s.recordKey = {kF10, C}; }), with([](Settings& s) { s.recordKey = {kF9, C}; }),
         with([](Settings& s) { s.recordKey = {kF9, A}; }), with([](Settings& s) { s.recordKey = {kF9, A}; })},
        {"the click point whole",
         with([](Settings& s) { s.clickPoint = {30, 40}; }), with([](Settings& s) { s.clickPoint = {10, 40}; }),
         with([](Settings& s) { s.clickPoint = {10, 20}; }), with([](Settings& s) { s.clickPoint = {10, 20}; })},
        {"the auto-click key box whole",
         with([](Settings& s) { s.clickKey = {'B', S}; }), defaults,
         with([](Settings& s) { s.clickKey = {0, C}; }), with([](Settings& s) { s.clickKey = {0, C}; })},
    };
    // Every row passes its three inputs in the order onDisk, base, mine.
    for (const auto& c : cases) EXPECT_EQ(mergeSettings(c.onDisk, c.base, c.mine), c.merged) << c.what;
}

}  // namespace
}  // namespace vorsk
