/*
 * Writes one recording event as a line of the text form, and builds an event back from the cells
 * of such a line. Each line holds readable columns (source name, type name, key name) next to the
 * numeric codes. Writing fills both kinds. Reading takes the codes as the event and uses a
 * readable cell only as a check, and only when it is not empty. isTypeOf limits each source to the
 * types its hook reports and serves both isExchangeableEvent and the reader. A reading fault comes
 * back as Chinese text naming the 1-based column and its header.
 */
#include "exchange/recording_text_columns.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "editor/event_texts.h"
#include "exchange/delimited_line.h"
#include "keys/key_names.h"
#include "recordings/event_codes.h"

namespace vorsk {

namespace {

namespace t = event_type;

// Column positions, 0-based.
enum Column : std::size_t {
    // These positions must match the order appendEventLine writes, 11 columns in all, and the
    // order of kRecordingTextHeader that columnName indexes. eventFromCells reads cells at these
    // positions without checking how many there are.
    kSourceName, kTypeName, kX, kY, kScrollDistance, kKeyName, kWaitMs, kSource, kEventType, kKeyCode, kMouseData,
};

// The types each source's low-level hook reports.
constexpr std::array kMouseTypes{t::kMouseMove,   t::kLeftButtonDown,   t::kLeftButtonUp,   t::kRightButtonDown,
                                 t::kRightButtonUp, t::kMiddleButtonDown, t::kMiddleButtonUp, t::kWheel,
                                 t::kSideButtonDown, t::kSideButtonUp,    t::kHorizontalWheel};
constexpr std::array kKeyboardTypes{t::kKeyDown, t::kKeyUp, t::kSystemKeyDown, t::kSystemKeyUp};

bool isTypeOf(std::int32_t source, std::int32_t type) {
    const auto has = [type](const auto& types) { return std::find(types.begin(), types.end(), type) != types.end(); };
    // A source other than mouse or keyboard has no types, so the result is false.
    return source == kMouseSource ? has(kMouseTypes) : source == kKeyboardSource && has(kKeyboardTypes);
}

std::string columnName(std::size_t column) {
    // Column 0 gives "第 1 列“" plus the first header and "”".
    return "第 " + std::to_string(column + 1) + " 列“" + std::string(kRecordingTextHeader[column]) + "”";
}

enum class Number { ok, empty, notInteger, outOfRange };

// An optional sign and ASCII digits, nothing else; within the 32-bit range. Linear in the cell
// however long it is.
Number readCell(std::string_view cell, std::int32_t& value) {
    if (cell.empty()) return Number::empty;
    const bool negative = cell[0] == '-';
    // A sign with no digits after it, such as "-" or "+", is notInteger.
    if (cell[0] == '-' || cell[0] == '+') cell.remove_prefix(1);
    if (cell.empty()) return Number::notInteger;
    // The limit is 2147483648, the magnitude of the most negative 32-bit value.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (const char c : cell) {
        if (c < '0' || c > '9') return Number::notInteger;
        // Accumulation stops once the magnitude passes kLimit, so it cannot overflow. Later
        // characters are still checked, so "99999999999x" is notInteger, not outOfRange.
        if (magnitude <= kLimit) magnitude = magnitude * 10 + (c - '0');
    }
    // 2147483648 is accepted only with a minus sign: "-2147483648" gives the minimum, while
    // "2147483648" is outOfRange.
    if (magnitude > kLimit || (magnitude == kLimit && !negative)) return Number::outOfRange;
    // `value` is written only on success; every failure leaves it as it was.
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return Number::ok;
}

// The fault of a readable cell that names something other than what the codes give.
std::string disagreement(std::size_t column, std::string_view expected) {
    // An empty expected text reads as "空", and any other is quoted.
    return columnName(column) + "与代码不符，应为" +
           (expected.empty() ? std::string("空") : "“" + std::string(expected) + "”");
}

bool keyNameAgrees(std::string_view cell, std::int32_t keyCode) {
    // An empty cell always agrees. Otherwise the cell must be the code's own name, or a name
    // keyCodeOf maps to the same nonzero code, so key code 0 accepts only its exact name.
    return cell.empty() || cell == keyNameOf(keyCode) || (keyCode != 0 && keyCodeOf(cell) == keyCode);
}

}  // namespace

void appendEventLine(std::string& out, const RecordedEvent& e, char separator) {
    const auto text = [&](std::string_view cell) { appendDelimitedField(out, cell, separator); };
    const auto number = [&](std::int32_t value) {
        // 16 characters hold any 32-bit value with its sign (at most 11).
        char digits[16];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    };
    // Each field after the first is preceded by one separator. No line end is written here.
    text(sourceText(e.source));
    out += separator;
    text(eventTypeText(e.source, e.eventType, e.mouseData));
    for (const std::int32_t value : {e.x, e.y, e.scrollDistance}) {
        out += separator;
        number(value);
    }
    out += separator;
    text(keyNameOf(e.keyCode));
    for (const std::int32_t value : {e.waitMs, e.source, e.eventType, e.keyCode, e.mouseData}) {
        out += separator;
        number(value);
    }
}

bool isExchangeableEvent(const RecordedEvent& e) { return isTypeOf(e.source, e.eventType); }

std::string eventFromCells(std::span<const std::string_view> cells, RecordedEvent& event) {
    // The caller's event is assigned only after every check passes, so a refused line leaves it
    // unchanged.
    RecordedEvent e;
    struct Target {
        std::size_t column;
        std::int32_t RecordedEvent::*field;
    };
    // The table's order decides which fault is reported when several numeric cells are bad: x is
    // checked first, mouseData last.
    static constexpr Target kNumbers[] = {
        {kX, &RecordedEvent::x},           {kY, &RecordedEvent::y},
        {kScrollDistance, &RecordedEvent::scrollDistance}, {kWaitMs, &RecordedEvent::waitMs},
        {kSource, &RecordedEvent::source}, {kEventType, &RecordedEvent::eventType},
        {kKeyCode, &RecordedEvent::keyCode}, {kMouseData, &RecordedEvent::mouseData},
    };
    for (const Target& target : kNumbers) {
        switch (readCell(cells[target.column], e.*target.field)) {
            case Number::ok: break;
            case Number::empty: return columnName(target.column) + "是空的";
            case Number::notInteger: return columnName(target.column) + "不是整数";
            case Number::outOfRange: return columnName(target.column) + "超出范围（-2147483648 到 2147483647）";
        }
    }
    // The source is checked before the type, so a bad source is reported as such rather than as a
    // type fault.
    if (e.source != kMouseSource && e.source != kKeyboardSource) return columnName(kSource) + "应为 1（鼠标）或 2（键盘）";
    if (!isTypeOf(e.source, e.eventType)) {
        return columnName(kEventType) + "：" + std::to_string(e.eventType) + " 不是" + sourceText(e.source) + "的事件类型";
    }
    // Readable cells are checked only when they hold something: the codes alone decide the event.
    if (!cells[kSourceName].empty()) {
        const std::string source = sourceText(e.source);
        if (cells[kSourceName] != source) return disagreement(kSourceName, source);
    }
    if (!cells[kTypeName].empty()) {
        // The side buttons' names depend on mouseData as well.
        const std::string type = eventTypeText(e.source, e.eventType, e.mouseData);
        // The cell must equal the generated text exactly; no spaces or variant spellings are
        // accepted.
        if (cells[kTypeName] != type) return disagreement(kTypeName, type);
    }
    if (!keyNameAgrees(cells[kKeyName], e.keyCode)) return disagreement(kKeyName, keyNameOf(e.keyCode));
    // The numeric cells alone set every field. The readable cells only confirm them.
    event = e;
    return {};
}

}  // namespace vorsk
