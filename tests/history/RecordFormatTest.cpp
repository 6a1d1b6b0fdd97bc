/*
 * Pins the form in which a history record is stored: five fields split by tabs, closed by a
 * newline that the writer adds and the readers are not given. The tables take one record or one
 * line per row and put it to both the line check and the parser, which must agree on it. Another
 * test slides good and bad bytes through a field to reach every offset, with the check alone. The
 * last two cover the time: years beyond four digits, and the present moment with its offset.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "history/RecordFormat.h"

namespace history {
// Readable failures: the fields, not the object's bytes.
void PrintTo(const Record& r, std::ostream* out) {
    *out << '{' << r.time << " | " << r.entry << " | " << r.postfix << " | "
         << (r.failed ? "!" : "=") << " | " << r.result << '}';
}
}  // namespace history

namespace {

using history::Record;

constexpr char kTime[] = "2026-12-22T18:50:02+08:00";

// Each row goes both ways: the record must give exactly these bytes, and the bytes an equal
// record. A tab inside the entry is written as a backslash and a t, so the line still splits into
// five fields.
TEST(RecordFormat, WritesFieldsEscapedAndReadsThemBack) {
    struct Case {
        // The row's own source line, for the trace: the rows share their expectations, so the line
        // of a failed one would not tell which row it was.
        int line;
        Record record;
        const char* written;
    };
    const Case cases[] = {
        {__LINE__,
         {kTime, "(1+2)*3", "1,2,+,,3,*,", false, "9"},
         "2026-12-22T18:50:02+08:00\t(1+2)*3\t1,2,+,,3,*,\t=\t9\n"},
        {__LINE__,
         {kTime, "1/0", "1,0,/,", true, "Floating point division by zero."},
         "2026-12-22T18:50:02+08:00\t1/0\t1,0,/,\t!\tFloating point division by zero.\n"},
        {__LINE__,
         {"2026-01-02T03:04:05Z", "0", "0", false, "0"},
         "2026-01-02T03:04:05Z\t0\t0\t=\t0\n"},
        {__LINE__,
         {"2026-01-02T03:04:05-09:30", "1/4", "1,4,/,", false, "0,25"},
         "2026-01-02T03:04:05-09:30\t1/4\t1,4,/,\t=\t0,25\n"},
        // Every character that could end a field or a line is escaped, and
        // the escape character itself.
        {__LINE__,
         {kTime, "a\tb", "c\nd", true, "e\\f\rg"},
         "2026-12-22T18:50:02+08:00\ta\\tb\tc\\nd\t!\te\\\\f\\rg\n"},
        {__LINE__,
         {kTime, "\\t", "\\\\", false, "\\n"},
         "2026-12-22T18:50:02+08:00\t\\\\t\t\\\\\\\\\t=\t\\\\n\n"},
        {__LINE__, {kTime, "", "", false, ""}, "2026-12-22T18:50:02+08:00\t\t\t=\t\n"},
        {__LINE__,
         {kTime, "算式", "後序", true, "無法計算！"},
         "2026-12-22T18:50:02+08:00\t算式\t後序\t!\t無法計算！\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string line = history::FormatLine(c.record);
        EXPECT_EQ(line, c.written);
        // The readers want the line without the newline that ends it, so the last byte is cut off.
        const std::string_view text(line.data(), line.size() - 1);
        EXPECT_TRUE(history::IsRecordLine(text));
        EXPECT_EQ(history::ParseLine(text), c.record);
    }
}

TEST(RecordFormat, RefusesLinesThatAreNoRecord) {
    struct Case {
        int line;
        // A std::string, since one row ends in a zero byte, which a C string could not carry.
        std::string text;
    };
    // A valid line that some rows extend; the extension alone spoils it: a sixth field, a zero
    // byte, or enough digits to pass kMaxLineBytes.
    const std::string good = "2026-12-22T18:50:02+08:00\t1+2\t1,2,+,\t=\t3";
    const Case cases[] = {
        {__LINE__, ""},
        {__LINE__, "garbage"},
        {__LINE__, good + "\textra"},
        {__LINE__, "2026-12-22T18:50:02+08:00\t1+2\t1,2,+,\t="},
        {__LINE__, "2026-12-22T18:50:02+08:00\t1+2\t=\t3"},
        {__LINE__, "2026-12-22 18:50:02+08:00\t1+2\t1,2,+,\t=\t3"},
        {__LINE__, "2026-12-22T18:50:02\t1+2\t1,2,+,\t=\t3"},
        {__LINE__, "2026-12-22T18:50:02+0800\t1+2\t1,2,+,\t=\t3"},
        {__LINE__, "2026-12-2xT18:50:02+08:00\t1+2\t1,2,+,\t=\t3"},
        {__LINE__, "2026-12-22T18:50:02+08:00\t1+2\t1,2,+,\t?\t3"},
        {__LINE__, "2026-12-22T18:50:02+08:00\t1+2\t1,2,+,\t==\t3"},
        {__LINE__, "2026-12-22T18:50:02+08:00\t1+2\t1,2,+,\t=\t3\\"},
        {__LINE__, "2026-12-22T18:50:02+08:00\t1\\x2\t1,2,+,\t=\t3"},
        // An escape may not take the separator after it.
        {__LINE__, "2026-12-22T18:50:02+08:00\t1+2\\\t1,2,+,\t=\t3"},
        {__LINE__, "2026-12-22T18:50:02+08:00\t1+2\t1,2,+,\t=\\\t3"},
        {__LINE__, "2026-12-22T18:50:02+08:00\\n\t1+2\t1,2,+,\t=\t3"},
        {__LINE__, "2026-12-22T18:50:02+08:00\t1+2\r\t1,2,+,\t=\t3"},
        {__LINE__, "2026-12-22T18:50:02+08:00\t1+2\t1,2,+,\t=\t3\x7f"},
        {__LINE__, good + std::string(1, '\0')},
        {__LINE__, "2026-12-22T18:50:02+08:00\t1+2\t1,2,+,\t=\t\xff\xfe"},
        {__LINE__, "2026-12-22T18:50:02+08:00\t\xe7\xae\t1,2,+,\t=\t3"},
        {__LINE__, good + std::string(history::kMaxLineBytes, '0')},
    };
    // Without this, the rows built on the good line could be refused for some other reason and
    // still pass.
    EXPECT_TRUE(history::IsRecordLine(good));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(history::IsRecordLine(c.text));
        EXPECT_EQ(history::ParseLine(c.text), std::nullopt);
    }
}

// The check reads several bytes at a time: what it must stop at is found at
// every place in the field and after a character beyond ASCII in the same
// few bytes, and what it may pass is passed there too.
TEST(RecordFormat, FindsWhatItChecksAtEveryPlaceOfAField) {
    // 26 characters, so the loop tries 27 places, the last one right before the tab that ends the
    // field.
    const std::string entry = "1+2+3+4+5+6+7+8+9+10+11+12";
    const auto line = [](const std::string& field) {
        return std::string(kTime) + "\t" + field + "\t1,2,+,\t=\t3";
    };
    for (const std::string before : {"", "\xe7\xae\x97"}) {
        for (std::size_t at = 0; at <= entry.size(); ++at) {
            SCOPED_TRACE(testing::Message() << "at " << at << (before.empty() ? "" : " after 算"));
            const std::string head = before + entry.substr(0, at);
            const std::string tail = entry.substr(at);
            // Control bytes, a tab that makes a sixth field, an unknown escape, a byte that cannot
            // occur in UTF-8, and a character cut after two of its three bytes.
            for (const char* refused : {"\x01", "\x1f", "\x7f", "\t", "\\x", "\xff", "\xe7\xae"}) {
                EXPECT_FALSE(history::IsRecordLine(line(head + refused + tail))) << refused;
            }
            for (const char* taken : {"\\\\", "\\t", "\xe7\xae\x97", " ", "~"}) {
                EXPECT_TRUE(history::IsRecordLine(line(head + taken + tail))) << taken;
            }
        }
    }
}

// A clock set far off still writes lines the reader takes back.
TEST(RecordFormat, EveryYearIsWrittenAsTheReaderReadsIt) {
    struct Case {
        int line;
        history::LocalTime time;
        const char* written;
    };
    // Years from 0 to 9999 take four digits and no sign; others carry a sign and at least four
    // digits, so -1 gives -0001 and 10000 gives +10000. The offset is held in seconds and written
    // in hours and minutes: 29143 seconds, or 8 h 5 min 43 s, come out as +08:05.
    const Case cases[] = {
        {__LINE__, {2026, 12, 22, 18, 50, 2, 8 * 3600}, "2026-12-22T18:50:02+08:00"},
        {__LINE__, {0, 1, 1, 0, 0, 0, 0}, "0000-01-01T00:00:00+00:00"},
        {__LINE__, {9999, 12, 31, 23, 59, 59, -(9 * 3600 + 30 * 60)}, "9999-12-31T23:59:59-09:30"},
        {__LINE__, {10000, 1, 1, 0, 0, 0, 0}, "+10000-01-01T00:00:00+00:00"},
        {__LINE__, {-1, 12, 31, 23, 59, 59, 3600}, "-0001-12-31T23:59:59+01:00"},
        {__LINE__, {-12345, 6, 7, 8, 9, 10, 0}, "-12345-06-07T08:09:10+00:00"},
        {__LINE__, {2147483647, 1, 1, 0, 0, 0, 0}, "+2147483647-01-01T00:00:00+00:00"},
        {__LINE__, {-2147483647 - 1, 1, 1, 0, 0, 0, 0}, "-2147483648-01-01T00:00:00+00:00"},
        // Local mean time before time zones: an offset with seconds.
        {__LINE__, {1800, 1, 1, 0, 0, 0, 8 * 3600 + 5 * 60 + 43}, "1800-01-01T00:00:00+08:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string time = history::FormatTime(c.time);
        EXPECT_EQ(time, c.written);
        const Record record{time, "1", "1", false, "1"};
        const std::string line = history::FormatLine(record);
        EXPECT_EQ(history::ParseLine(std::string_view(line).substr(0, line.size() - 1)), record);
    }
    // Only the year is wrong: five digits without a sign, a sign with three digits, a sign with
    // eleven, and two signs.
    for (const char* refused : {"10000-01-01T00:00:00Z", "+999-01-01T00:00:00Z",
                                "+12345678901-01-01T00:00:00Z", "--0001-01-01T00:00:00Z"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(history::IsRecordLine(std::string(refused) + "\t1\t1\t=\t1"));
    }
}

TEST(RecordFormat, TheTimeIsLocalWithItsOffset) {
    const std::string now = history::LocalTimeNow();
    EXPECT_TRUE(history::IsRecordLine(now + "\t1\t1\t=\t1")) << now;
    // 19 characters of date and time and 6 of offset. A Z for the offset would give 20 and fail
    // here, though the reader takes it.
    EXPECT_EQ(now.size(), 25u) << now;
}

}  // namespace
