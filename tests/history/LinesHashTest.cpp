// The fingerprint of a run of lines, read in parts or whole, and what it
// tells apart.
#include "history/LinesHash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using history::LinesHash;
using Lines = std::vector<std::string>;

LinesHash Of(const Lines& lines, std::size_t from = 0, std::size_t to = std::string::npos) {
    LinesHash hash;
    for (std::size_t i = from; i < std::min(to, lines.size()); ++i) hash.AddLine(lines[i]);
    return hash;
}

TEST(LinesHashTest, PartsJoinedAreTheWholeWhereverTheyAreCut) {
    using namespace std::string_literals;
    const Lines lines{"2026-12-22T18:50:02+08:00\t1+2\t1,2,+,\t=\t3", "", "4\t\0x"s, "12345678",
                      "a line of more than sixteen bytes"};
    for (std::size_t a = 0; a <= lines.size(); ++a) {
        for (std::size_t b = a; b <= lines.size(); ++b) {
            LinesHash joined = Of(lines, 0, a);
            joined.Join(Of(lines, a, b));
            joined.Join(Of(lines, b));
            ASSERT_EQ(joined, Of(lines)) << a << ", " << b;
        }
    }
}

TEST(LinesHashTest, AnEditAMoveOrAnAddedLineIsToldApart) {
    using namespace std::string_literals;
    struct Case {
        int line;
        Lines before;
        Lines after;
    };
    const Case cases[] = {
        {__LINE__, {"2+1\t3", "3+1\t4"}, {"3+1\t4", "2+1\t3"}},  // two lines of one length swapped
        {__LINE__, {"2+1\t3"}, {"3+1\t3"}},                      // one byte changed
        {__LINE__, {"2+1\t3"}, {"2+1\t3", ""}},                  // an empty line added
        {__LINE__, {""}, {"\0"s}},                               // a zero byte
        {__LINE__, {"12345678"}, {"12345678\0"s}},               // past the last eight bytes
        {__LINE__, {"ab", "c"}, {"a", "bc"}},                    // the same bytes cut elsewhere
        {__LINE__, {std::string(64, 'x')}, {std::string(65, 'x')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(Of(c.before) == Of(c.after));
    }
}

}  // namespace
