/*
 * Splits one line of delimited text into field views, and writes a field so that the splitter
 * reads it back unchanged. The splitter makes a single pass. At each field it skips leading
 * spaces. A field that opens with a quote runs to the first quote that is not doubled; any other
 * field runs to the separator, with trailing spaces cut. A field view points into the line, except
 * a quoted field that held doubled quotes, whose collapsed text goes into `scratch`.
 * appendDelimitedField adds quotes only when the text holds a character or edge space that plain
 * writing would lose.
 */
#include "exchange/delimited_line.h"

#include <algorithm>

namespace vorsk {

namespace {

constexpr char kQuote = '"';
constexpr char kSpace = ' ';

// The text of a quoted field with each doubled quote made one, appended to `scratch`.
std::string_view unquoted(std::string_view inside, std::string& scratch) {
    // The field's text begins where `scratch` currently ends, so several unquoted fields can share
    // one scratch string.
    const std::size_t start = scratch.size();
    for (std::size_t i = 0; i < inside.size(); ++i) {
        scratch += inside[i];
        // The splitter passes only text in which every quote is doubled, so skipping the character
        // after a quote drops the second quote of each pair: `a""b` gives `a"b`.
        if (inside[i] == kQuote) ++i;
    }
    return std::string_view(scratch).substr(start);
}

}  // namespace

SplitResult splitDelimitedLine(std::string_view line, char separator, std::vector<std::string_view>& fields,
                               std::string& scratch) {
    fields.clear();
    scratch.clear();
    // Unquoting only ever shortens a field, so the views into `scratch` never move.
    scratch.reserve(line.size());
    // Returns line.size() rather than npos when only spaces remain, so callers can test for the
    // end with one comparison.
    const auto skipSpaces = [&line](std::size_t i) {
        const std::size_t next = line.find_first_not_of(kSpace, i);
        return next == std::string_view::npos ? line.size() : next;
    };
    std::size_t i = 0;
    for (;;) {
        i = skipSpaces(i);
        if (i < line.size() && line[i] == kQuote) {
            const std::size_t start = ++i;
            bool doubled = false;
            for (;;) {
                i = line.find(kQuote, i);
                // The open field has not been pushed yet, so fields.size() + 1 is its 1-based
                // number.
                if (i == std::string_view::npos) return {LineSyntax::unclosedQuote, fields.size() + 1};
                // A quote at the end of the line, or one followed by anything but a quote, closes
                // the field. For `"a""b",c` the quote at index 2 is doubled, so the search resumes
                // at 4 and stops at index 5, giving inside `a""b`.
                if (i + 1 == line.size() || line[i + 1] != kQuote) break;
                doubled = true;
                i += 2;
            }
            const std::string_view inside = line.substr(start, i - start);
            fields.push_back(doubled ? unquoted(inside, scratch) : inside);
            i = skipSpaces(i + 1);
            // The quoted field is already pushed, so fields.size() is its own number.
            if (i < line.size() && line[i] != separator) return {LineSyntax::textAfterQuote, fields.size()};
        } else {
            const std::size_t start = i;
            // The last field has no separator after it, so find gives npos and min turns that into
            // line.size().
            i = std::min(line.find(separator, i), line.size());
            std::size_t end = i;
            while (end > start && line[end - 1] == kSpace) --end;
            fields.push_back(line.substr(start, end - start));
        }
        // A trailing separator loops once more and pushes an empty final field: "a," gives "a" and
        // "".
        if (i == line.size()) return {};
        ++i;  // the separator
    }
}

void appendDelimitedField(std::string& out, std::string_view text, char separator) {
    const char special[] = {separator, kQuote, '\r', '\n'};
    // Leading or trailing spaces need quotes because the splitter would drop them. Empty text
    // counts as plain and reads back as an empty field.
    const bool plain = text.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos &&
                       !text.starts_with(kSpace) && !text.ends_with(kSpace);
    if (plain) {
        out += text;
        return;
    }
    out += kQuote;
    for (const char c : text) {
        if (c == kQuote) out += kQuote;
        out += c;
    }
    out += kQuote;
}

}  // namespace vorsk
