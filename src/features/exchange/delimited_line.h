// One line of a delimited text (CSV and its tab- or semicolon-separated kin) as Excel and Notepad
// users write it: fields split at a separator, spaces around a field dropped, a field in double
// quotes taken as it stands with "" for one quote. A field never spans lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorsk {

enum class LineSyntax {
    ok,
    unclosedQuote,   // a quoted field runs to the end of the line
    textAfterQuote,  // something other than spaces between a closing quote and the separator
};

struct SplitResult {
    LineSyntax syntax = LineSyntax::ok;
    std::size_t field = 0;  // 1-based field the fault lies in
};

// Splits `line` (no line end in it) into `fields`, which view `line` or, for a field with doubled
// quotes, `scratch`; both must outlive the views. An empty line is one empty field. Linear in the
// line.
SplitResult splitDelimitedLine(std::string_view line, char separator, std::vector<std::string_view>& fields,
                               std::string& scratch);

// Appends `text` as a field the splitter gives back unchanged: in quotes, with its quotes doubled,
// when it holds the separator, a quote or a line break or begins or ends with a space.
void appendDelimitedField(std::string& out, std::string_view text, char separator);

}  // namespace vorsk
