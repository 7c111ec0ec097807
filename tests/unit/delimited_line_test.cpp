// Splitting one line of a delimited text, and quoting a field so that it splits back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/delimited_line.h"

namespace vorsk {
namespace {

using Fields = std::vector<std::string_view>;

TEST(DelimitedLine, SplitsAsExcelAndNotepadWriteIt) {
    struct Case { std::string_view line; char separator; Fields fields; };
    const Case cases[] = {
        {"", ',', {""}},
        {"a", ',', {"a"}},
        {"a,b,c", ',', {"a", "b", "c"}},
        {"a,,", ',', {"a", "", ""}},                        // trailing separators: empty fields
        {",", ',', {"", ""}},
        {"  a , b  ", ',', {"a", "b"}},                     // spaces around a field dropped
        {"Caps Lock键,1", ',', {"Caps Lock键", "1"}},        // spaces inside kept
        {"\"a,b\",c", ',', {"a,b", "c"}},                   // separator inside quotes
        {"\"say \"\"hi\"\"\",x", ',', {"say \"hi\"", "x"}},  // doubled quotes
        {"\"\"\"\"", ',', {"\""}},
        {"\"\",\"\"", ',', {"", ""}},
        {" \" a \" ,b", ',', {" a ", "b"}},                 // spaces inside quotes kept, outside dropped
        {"a\"b,c", ',', {"a\"b", "c"}},                     // a quote inside an unquoted field is a character
        {"a,b\tc;d", '\t', {"a,b", "c;d"}},
        {"a;\"b;c\";", ';', {"a", "b;c", ""}},
        {"鼠标\t左键按下", '\t', {"鼠标", "左键按下"}},
    };
    Fields fields{"left", "over", "from", "an", "earlier", "line"};
    std::string scratch = "and its scratch";
    for (const Case& c : cases) {
        const SplitResult result = splitDelimitedLine(c.line, c.separator, fields, scratch);
        EXPECT_EQ(result.syntax, LineSyntax::ok) << c.line;
        EXPECT_EQ(fields, c.fields) << c.line;
    }
}

TEST(DelimitedLine, BrokenQuotingNamesItsField) {
    struct Case { std::string_view line; LineSyntax syntax; std::size_t field; };
    const Case cases[] = {
        {"\"a", LineSyntax::unclosedQuote, 1},
        {"a,\"b,c", LineSyntax::unclosedQuote, 2},
        {"a,b,\"c\"\"", LineSyntax::unclosedQuote, 3},  // the last quote is a doubled one
        {"\"a\"b,c", LineSyntax::textAfterQuote, 1},
        {"x,\"a\" b", LineSyntax::textAfterQuote, 2},
        {"\"a\"\t,b", LineSyntax::textAfterQuote, 1},    // a tab is no separator here
    };
    Fields fields;
    std::string scratch;
    for (const Case& c : cases) {
        const SplitResult result = splitDelimitedLine(c.line, ',', fields, scratch);
        EXPECT_EQ(result.syntax, c.syntax) << c.line;
        EXPECT_EQ(result.field, c.field) << c.line;
    }
}

TEST(DelimitedLine, QuotedFieldsSplitBackUnchanged) {
    const std::string_view texts[] = {"",      "plain", "a,b", "say \"hi\"", "\"",  " lead", "trail ",
                                      "a\tb",  "a;b",   "line\nbreak", "cr\r", "上侧键按下", "Caps Lock键"};
    for (const char separator : {',', '\t', ';'}) {
        std::string line;
        for (const std::string_view text : texts) {
            appendDelimitedField(line, text, separator);
            line += separator;
        }
        line.pop_back();
        Fields fields;
        std::string scratch;
        ASSERT_EQ(splitDelimitedLine(line, separator, fields, scratch).syntax, LineSyntax::ok) << line;
        EXPECT_EQ(fields, Fields(std::begin(texts), std::end(texts))) << line;
    }
    for (const auto& [text, separator] : {std::pair{"Caps Lock键", ','}, {"a,b", '\t'}}) {
        std::string bare;  // nothing to protect: left as it is
        appendDelimitedField(bare, text, separator);
        EXPECT_EQ(bare, text);
    }
}

}  // namespace
}  // namespace vorsk
