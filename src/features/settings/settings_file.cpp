/*
 * Converts Settings to and from an INI-style text file, and merges two edits of the settings.
 * `forEachField` lists every option once, with its section, key, member pointer and codec, and the
 * writer, the reader and the merge all walk that one list. Writing fills an `IniWriter`, which
 * starts with a byte order mark and a heading and opens a section whenever the section name
 * changes. Reading decodes the bytes, refuses text that holds a NUL, indexes the lines in
 * `IniValues` and asks each codec for its value through `SectionValues`; a field the codec refuses
 * keeps the value it already had. After reading, record and replay keys that share a virtual key
 * are both put back to their defaults.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "common/ascii_case.h"
#include "common/number_text.h"
#include "exchange/text_decoding.h"
#include "playback/replay_speed.h"
#include "settings/activity_keys.h"

namespace vorsk {

namespace {

// The UTF-8 byte order mark; every written file begins with it, before the heading.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kModifiersSuffix = "Modifiers";
constexpr std::size_t kBoundsTextLimit = 32;

constexpr std::string_view kHeading =
    "; Vorsk 设置文件：Vorsk 会自动改写它，手工修改请在 Vorsk 关闭时进行。\r\n"
    "; Vorsk settings: Vorsk rewrites this file; edit it by hand only while Vorsk is closed.\r\n"
    "; 按键以虚拟键码（十进制）保存。Keys are stored as virtual-key codes (decimal).\r\n";

// Blanks are space, tab, CR, VT and FF but not '\n', since lines are already split on it; this
// also strips the '\r' of a CRLF line end. An all-blank string gives the empty view, and "  a b
// \r" gives "a b".
std::string_view trimmed(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\v\f";
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The key=value lines of the text by section, names in lower case; a later duplicate replaces
// an earlier one.
class IniValues {
public:
    explicit IniValues(std::string_view text) {
        std::string section;
        // The `<=` bound takes the text after the last '\n' as a line too. When the text ends in
        // '\n', the final pass sees an empty line, skips it, and `start` becomes size + 1, which
        // ends the loop.
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            takeLine(trimmed(text.substr(start, end - start)), section);
            start = end + 1;
        }
    }

    std::optional<std::string_view> find(std::string_view section, std::string_view key) const {
        // Both names are lowered as they were when stored, so a file line "[KEYS]" with "record="
        // is found by find("Keys", "Record").
        const auto it = values_.find({asciiLowered(section), asciiLowered(key)});
        if (it == values_.end()) return std::nullopt;
        return std::string_view(it->second);
    }

private:
    void takeLine(std::string_view line, std::string& section) {
        // A comment is only a line that begins with ';' or '#'; a ';' later in a value stays part
        // of that value.
        if (line.empty() || line.front() == ';' || line.front() == '#') return;
        // A header needs both brackets. "[x" with no ']' is treated as a key line, and having no
        // '=' it is skipped. Lines before any header go to the section "", which no field in
        // forEachField asks for.
        if (line.front() == '[' && line.back() == ']') {
            section = asciiLowered(trimmed(line.substr(1, line.size() - 2)));
            return;
        }
        // The split is at the first '=', so a value may itself contain '='. A later line with the
        // same section and key overwrites the earlier one.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return;
        const std::string_view key = trimmed(line.substr(0, equals));
        if (key.empty()) return;
        values_[{section, asciiLowered(key)}] = std::string(trimmed(line.substr(equals + 1)));
    }

    std::map<std::pair<std::string, std::string>, std::string> values_;
};

// One section's values, as a codec asks for them.
struct SectionValues {
    // A reference to the index; each SectionValues is made inside readSettingsText for one codec
    // call and never outlives `values` there.
    const IniValues& values;
    std::string_view section;
    std::optional<std::string_view> operator()(std::string_view key) const { return values.find(section, key); }
};

class IniWriter {
public:
    IniWriter() : text_(kUtf8Mark) { text_ += kHeading; }

    // A key=value line, under its section's heading, which comes before the section's first line.
    void value(std::string_view section, std::string_view key, std::string_view value) {
        // `section_` views the caller's string; the sections passed here are literals from
        // forEachField, so the view stays valid. A section that comes back after another gets a
        // second heading, so each section's fields must stay together in forEachField.
        if (section != section_) {
            section_ = section;
            text_.append(kLineEnd).append("[").append(section).append("]").append(kLineEnd);
        }
        text_.append(key).append("=").append(value).append(kLineEnd);
    }

    // Moves the text out, so call it once, after the last value.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
    std::string_view section_;
};

std::string joined(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

// The number text without a leading '+', which from_chars does not take; full-width forms count
// as their ASCII ones.
std::string withoutPlus(std::string_view text) {
    std::string ascii = asciiNumberText(text);
    // "+5" becomes "5". "+-5" and a lone "+" are kept as they are, so from_chars refuses them.
    if (ascii.size() > 1 && ascii[0] == '+' && ascii[1] != '-') ascii.erase(0, 1);
    return ascii;
}

// The whole text as a number, or none when anything is left over.
template <class Number>
std::optional<Number> wholeTextAs(std::string_view text) {
    const std::string ascii = withoutPlus(text);
    Number value{};
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // "12abc" leaves `end` short of the end and gives none. A number too large for the type sets
    // `ec` and gives none as well.
    if (ascii.empty() || ec != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> wholeNumber(std::string_view text) { return wholeTextAs<std::int64_t>(text); }

// Both bounds are inclusive.
std::optional<std::int64_t> wholeNumberWithin(std::string_view text, std::int64_t low, std::int64_t high) {
    const auto value = wholeNumber(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

std::optional<std::int32_t> int32Number(std::string_view text) {
    const auto value = wholeNumberWithin(text, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max());
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

// A whole value that is a finite decimal number within single precision.
std::optional<float> floatNumber(std::string_view text) {
    const auto value = wholeTextAs<double>(text);
    // Text such as "inf" or "nan" can parse as a double, so isfinite refuses it; "1e39" is finite
    // but above the float maximum and is refused too.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

std::string modifiersText(Modifiers modifiers) {
    std::string text;
    // Always written in the order Ctrl, Shift, Alt, joined by '+': ctrl|alt gives "Ctrl+Alt", and
    // no modifiers gives "".
    for (const auto& [bit, word] : {std::pair{Modifiers::ctrl, "Ctrl"}, std::pair{Modifiers::shift, "Shift"},
                                    std::pair{Modifiers::alt, "Alt"}}) {
        if (!holds(modifiers, bit)) continue;
        if (!text.empty()) text += '+';
        text += word;
    }
    return text;
}

// "Ctrl+Shift+Alt" or part of it, any case, blanks around the words allowed; "" for none.
std::optional<Modifiers> modifiersFrom(std::string_view text) {
    Modifiers modifiers = Modifiers::none;
    if (text.empty()) return modifiers;
    // Every '+'-separated word must be one of the three names. "Ctrl+" leaves an empty last word
    // and is refused, while "ctrl+ctrl" is accepted because the bits are ORed. " shift + ALT "
    // gives shift|alt.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t plus = text.find('+', start);
        if (plus == std::string_view::npos) plus = text.size();
        const std::string_view word = trimmed(text.substr(start, plus - start));
        if (equalIgnoringAsciiCase(word, "ctrl")) modifiers |= Modifiers::ctrl;
        else if (equalIgnoringAsciiCase(word, "shift")) modifiers |= Modifiers::shift;
        else if (equalIgnoringAsciiCase(word, "alt")) modifiers |= Modifiers::alt;
        else return std::nullopt;
        start = plus + 1;
    }
    return modifiers;
}

template <class Enum, std::size_t N>
struct WordsCodec {
    std::array<std::pair<Enum, std::string_view>, N> words;

    void write(IniWriter& out, std::string_view section, std::string_view key, Enum value) const {
        // A value missing from the table writes no line at all, and on reading that field keeps
        // the value it had.
        for (const auto& [item, word] : words)
            if (item == value) out.value(section, key, word);
    }
    std::optional<Enum> read(const SectionValues& in, std::string_view key) const {
        const auto text = in(key);
        if (!text) return std::nullopt;
        for (const auto& [item, word] : words)
            if (equalIgnoringAsciiCase(*text, word)) return item;
        return std::nullopt;
    }
};

struct FlagCodec {
    void write(IniWriter& out, std::string_view section, std::string_view key, bool value) const {
        out.value(section, key, value ? "1" : "0");
    }
    std::optional<bool> read(const SectionValues& in, std::string_view key) const {
        const auto text = in(key);
        // Only exactly "1" or "0" is read; "true" or a missing line gives none, and an empty
        // optional never equals either string.
        if (text == "1") return true;
        if (text == "0") return false;
        return std::nullopt;
    }
};

struct Int32Codec {
    void write(IniWriter& out, std::string_view section, std::string_view key, std::int32_t value) const {
        out.value(section, key, std::to_string(value));
    }
    std::optional<std::int32_t> read(const SectionValues& in, std::string_view key) const {
        const auto text = in(key);
        return text ? int32Number(*text) : std::nullopt;
    }
};

// Written as the box shows it, "0" for an empty box; read back to the value the box's tidying
// leaves, so a hand-written "0.0123456789" becomes 0.0123457.
struct IntervalCodec {
    void write(IniWriter& out, std::string_view section, std::string_view key, float value) const {
        const std::string text = decimalBoxText(value);
        out.value(section, key, text.empty() ? "0" : text);
    }
    std::optional<float> read(const SectionValues& in, std::string_view key) const {
        const auto text = in(key);
        // The text must first pass as a finite float, and then `intervalSecondsOf` derives the
        // value from that same text.
        if (!text || !floatNumber(*text)) return std::nullopt;
        return intervalSecondsOf(*text);
    }
};

// What the random-extra boxes accept: digits, '-' and '.', kept as typed; the empty text too.
struct BoundsTextCodec {
    void write(IniWriter& out, std::string_view section, std::string_view key, const std::string& value) const {
        out.value(section, key, value);
    }
    std::optional<std::string> read(const SectionValues& in, std::string_view key) const {
        const auto text = in(key);
        // The limit is 32 characters, and each one must be accepted by the decimal box. An empty
        // value skips the loop and is accepted.
        if (!text || text->size() > kBoundsTextLimit) return std::nullopt;
        for (const char c : *text)
            if (!decimalBoxAccepts(static_cast<unsigned char>(c))) return std::nullopt;
        return std::string(*text);
    }
};

// Key=<virtual-key code>, KeyModifiers=<Ctrl+Shift+Alt>. A missing modifiers line means none.
template <class Combination>
std::optional<Combination> combinationFrom(const SectionValues& in, std::string_view key, std::int64_t lowestKey) {
    const auto code = in(key);
    if (!code) return std::nullopt;
    // The code must be a whole number from `lowestKey` to 254. If either the code or the modifiers
    // fail, the whole combination is refused.
    const auto virtualKey = wholeNumberWithin(*code, lowestKey, 254);
    // The modifiers line is the key's name plus "Modifiers", for example "RecordModifiers". A
    // missing line reads as "", which means no modifiers.
    const auto modifiers = modifiersFrom(in(joined(key, kModifiersSuffix)).value_or(""));
    if (!virtualKey || !modifiers) return std::nullopt;
    return Combination{static_cast<int>(*virtualKey), *modifiers};
}

template <class Combination>
void writeCombination(IniWriter& out, std::string_view section, std::string_view key, const Combination& value) {
    out.value(section, key, std::to_string(value.virtualKey));
    out.value(section, joined(key, kModifiersSuffix), modifiersText(value.modifiers));
}

// The auto-click key box: no key (0) is an empty box, or a capture that held only modifiers.
struct KeyCombinationCodec {
    void write(IniWriter& out, std::string_view section, std::string_view key, const KeyCombination& value) const {
        writeCombination(out, section, key, value);
    }
    std::optional<KeyCombination> read(const SectionValues& in, std::string_view key) const {
        // A lowest key of 0 lets "no key" through.
        return combinationFrom<KeyCombination>(in, key, 0);
    }
};

struct ActivityKeyCodec {
    void write(IniWriter& out, std::string_view section, std::string_view key, const ActivityKey& value) const {
        writeCombination(out, section, key, value);
    }
    std::optional<ActivityKey> read(const SectionValues& in, std::string_view key) const {
        const auto value = combinationFrom<ActivityKey>(in, key, 1);
        // The key is also refused when `activityKeyRefusal` has a reason for it.
        if (!value || !activityKeyRefusal(*value).empty()) return std::nullopt;
        return value;
    }
};

// <key>X= and <key>Y=, both or neither.
template <class Point>
void writePoint(IniWriter& out, std::string_view section, std::string_view key, const Point& value) {
    // The key "Point" writes PointX= and PointY=; the empty key writes plain X= and Y=.
    out.value(section, joined(key, "X"), std::to_string(value.x));
    out.value(section, joined(key, "Y"), std::to_string(value.y));
}

template <class Point>
std::optional<Point> pointFrom(const SectionValues& in, std::string_view key) {
    const auto x = in(joined(key, "X")), y = in(joined(key, "Y"));
    // Both coordinates must be present and fit in int32; if either is missing or bad, no point is
    // read.
    const auto xValue = x ? int32Number(*x) : std::nullopt, yValue = y ? int32Number(*y) : std::nullopt;
    if (!xValue || !yValue) return std::nullopt;
    return Point{*xValue, *yValue};
}

// The window's X= and Y= (the key names none); without a position neither is written.
struct PositionCodec {
    void write(IniWriter& out, std::string_view section, std::string_view key, const std::optional<WindowPosition>& value) const {
        // With no position stored, nothing is written, so reading later leaves the field as it
        // already was.
        if (value) writePoint(out, section, key, *value);
    }
    // An empty outer optional means "leave the field alone". A read never yields an empty inner
    // optional, so the file can set a position but never clear one.
    std::optional<std::optional<WindowPosition>> read(const SectionValues& in, std::string_view key) const {
        const auto point = pointFrom<WindowPosition>(in, key);
        if (!point) return std::nullopt;
        return std::optional<WindowPosition>(*point);
    }
};

struct PointCodec {
    void write(IniWriter& out, std::string_view section, std::string_view key, const ScreenPoint& value) const {
        writePoint(out, section, key, value);
    }
    std::optional<ScreenPoint> read(const SectionValues& in, std::string_view key) const {
        return pointFrom<ScreenPoint>(in, key);
    }
};

// The shortest text that reads back to the same speed; a speed out of range reads as none.
struct SpeedCodec {
    void write(IniWriter& out, std::string_view section, std::string_view key, double value) const {
        out.value(section, key, replaySpeedText(value));
    }
    std::optional<double> read(const SectionValues& in, std::string_view key) const {
        const auto text = in(key);
        return text ? readReplaySpeed(*text) : std::nullopt;
    }
};

// Written in these exact words and read back in any letter case.
constexpr WordsCodec<HotkeyMode, 2> kModeCodec{{{{HotkeyMode::autoClick, "autoclick"}, {HotkeyMode::recordReplay, "record"}}}};
constexpr WordsCodec<ClickSource, 4> kSourceCodec{{{{ClickSource::left, "left"}, {ClickSource::middle, "middle"},
                                                    {ClickSource::right, "right"}, {ClickSource::key, "key"}}}};

// Every option: its section, its key, where it sits in Settings and how it is written. The file
// holds them in this order; merging takes each whole.
template <class Visit>
void forEachField(Visit&& visit) {
    // This order is the file's order, and each section's fields are kept together as IniWriter
    // needs.
    visit("General", "Mode", &Settings::mode, kModeCodec);
    visit("General", "StopOnUserInput", &Settings::stopOnUserInput, FlagCodec{});
    // The key is empty, so this section's lines are plain X= and Y=.
    visit("Window", "", &Settings::windowPosition, PositionCodec{});
    visit("AutoClick", "Source", &Settings::clickSource, kSourceCodec);
    visit("AutoClick", "Key", &Settings::clickKey, KeyCombinationCodec{});
    visit("AutoClick", "Interval", &Settings::intervalSeconds, IntervalCodec{});
    visit("AutoClick", "ClickAtPoint", &Settings::clickAtPoint, FlagCodec{});
    visit("AutoClick", "Point", &Settings::clickPoint, PointCodec{});
    visit("AutoClick", "StopAfterClicks", &Settings::stopAfterClicks, FlagCodec{});
    visit("AutoClick", "ClickLimit", &Settings::clickLimit, Int32Codec{});
    visit("Replay", "Count", &Settings::replayCount, Int32Codec{});
    visit("Replay", "Endless", &Settings::endless, FlagCodec{});
    visit("Replay", "RandomExtra", &Settings::randomExtra, FlagCodec{});
    visit("Replay", "RandomMin", &Settings::randomMinText, BoundsTextCodec{});
    visit("Replay", "RandomMax", &Settings::randomMaxText, BoundsTextCodec{});
    visit("Replay", "Speed", &Settings::replaySpeed, SpeedCodec{});
    visit("Keys", "Record", &Settings::recordKey, ActivityKeyCodec{});
    visit("Keys", "Replay", &Settings::replayKey, ActivityKeyCodec{});
    visit("Keys", "AutoClick", &Settings::autoClickKey, ActivityKeyCodec{});
}

// Shows the line number from the status followed by its detail, for display to the user.
std::string damageText(const Status& status) {
    return "第 " + std::to_string(status.line()) + " 行：" + std::string(status.detail());
}

}  // namespace

std::string settingsFileText(const Settings& settings) {
    IniWriter out;
    forEachField([&](std::string_view section, std::string_view key, auto member, const auto& codec) {
        codec.write(out, section, key, settings.*member);
    });
    return out.take();
}

SettingsRead readSettingsText(std::string_view bytes) {
    SettingsRead read;
    std::string storage;
    const DecodedText decoded = decodeTextFile(bytes, storage);
    // On a decoding failure only `damaged` and `damage` are set, and the settings keep their
    // initial values.
    if (!decoded.ok()) {
        read.damaged = true;
        read.damage = damageText(decoded.status);
        return read;
    }
    // A NUL is no character of a text file: a file of zeros is what a cut-off write can leave.
    if (const std::size_t nul = decoded.utf8.find('\0'); nul != std::string_view::npos) {
        read.damaged = true;
        const std::string_view before = decoded.utf8.substr(0, nul);
        read.damage = damageText(Status(StatusCode::badText, {}, "含有 NUL 字符",
                                        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'))));
        return read;
    }

    // A field whose line is missing or refused by its codec keeps the value `read.settings` began
    // with.
    const IniValues values(decoded.utf8);
    forEachField([&](std::string_view section, std::string_view key, auto member, const auto& codec) {
        if (auto value = codec.read(SectionValues{values, section}, key)) read.settings.*member = std::move(*value);
    });
    // Both live in record/replay mode, and one main key cannot hold two hotkeys; the defaults differ.
    if (read.settings.recordKey.virtualKey == read.settings.replayKey.virtualKey) {
        read.settings.recordKey = Settings{}.recordKey;
        read.settings.replayKey = Settings{}.replayKey;
    }
    return read;
}

// A three-way merge: a field that `mine` changed from `base` takes `mine`'s value, and every other
// field keeps `onDisk`'s. For example, with speed 1 in base, 2 on disk and 1.5 in mine, the result
// is 1.5; if mine were still 1, it would be 2. A point or position is compared and copied whole,
// so X and Y are never mixed from two sources.
Settings mergeSettings(const Settings& onDisk, const Settings& base, const Settings& mine) {
    Settings merged = onDisk;
    forEachField([&](std::string_view, std::string_view, auto member, const auto&) {
        if (!(mine.*member == base.*member)) merged.*member = mine.*member;
    });
    return merged;
}

}  // namespace vorsk
