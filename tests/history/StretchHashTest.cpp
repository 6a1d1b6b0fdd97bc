// The fingerprint of a stretch, read in parts or whole, and what it tells
// apart.
#include <gtest/gtest.h>

#include <string>

#include "history/StretchHash.h"

namespace {

using history::StretchHash;

StretchHash Of(const std::string& bytes) {
    StretchHash hash;
    hash.Add(bytes);
    return hash;
}

TEST(StretchHashTest, PartsJoinedAreTheWholeWhereverTheyAreCut) {
    using namespace std::string_literals;
    const std::string text = "2026-12-22T18:50:02+08:00\t1+2\t1,2,+,\t=\t3\n\n4\t\0x\n"s;
    for (std::size_t a = 0; a <= text.size(); ++a) {
        for (std::size_t b = a; b <= text.size(); ++b) {
            StretchHash joined = Of(text.substr(0, a));
            joined.Join(Of(text.substr(a, b - a)));
            joined.Join(Of(text.substr(b)));
            ASSERT_EQ(joined, Of(text)) << a << ", " << b;
        }
    }
}

TEST(StretchHashTest, AnEditAMoveOrAnAddedByteIsToldApart) {
    struct Case {
        int line;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {__LINE__, "2+1\t3\n3+1\t4\n", "3+1\t4\n2+1\t3\n"},  // two lines of one length swapped
        {__LINE__, "2+1\t3\n", "3+1\t3\n"},                  // one byte changed
        {__LINE__, "2+1\t3\n", "2+1\t3\n\n"},                // an empty line added
        {__LINE__, "", std::string(1, '\0')},                // a zero byte
        {__LINE__, std::string(64, '\0'), std::string(65, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(Of(c.before) == Of(c.after));
    }
}

}  // namespace
