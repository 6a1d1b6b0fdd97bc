#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One line of the history file a calculation: five fields separated by tabs,
//
//     time <TAB> entry <TAB> postfix <TAB> kind <TAB> result
//
// time is the local date and time in ISO 8601 with its offset
// (2026-12-22T18:50:02+08:00; a year outside 0000-9999 in the expanded form,
// a sign and at least four digits: +10000-01-01T00:00:00Z), kind is "=" when result is the result
// text and
// "!" when it is the error message the box showed. A field never holds a raw
// tab or line break: "\" is written "\\", a tab "\t", a line feed "\n" and a
// carriage return "\r". Plain UTF-8, one record a line, each ended by "\n".
namespace history {

struct Record {
    std::string time;
    std::string entry;
    std::string postfix;
    // True when `result` holds the error message instead of a result text.
    bool failed = false;
    std::string result;

    bool operator==(const Record&) const = default;
};

// Longer lines are not read back (a guard against a file that is not ours);
// the store does not write them either.
inline constexpr std::size_t kMaxLineBytes = std::size_t{64} << 20;

// The record as one line, "\n" included. Fields are taken as UTF-8 and
// escaped as above. Never throws except std::bad_alloc.
std::string FormatLine(const Record& record);

// True when `line` (without its "\n") is one well-formed record: valid
// UTF-8, five fields, a time of the form above, a kind of "=" or "!", only
// the four escapes and no other control characters, at most kMaxLineBytes.
// Allocates nothing, so a long file is checked at the speed of a scan.
bool IsRecordLine(std::string_view line) noexcept;

// The record of a line IsRecordLine accepts; nullopt for any other line.
std::optional<Record> ParseLine(std::string_view line);

// A date and time as the time field holds it; `year` counts as ISO 8601
// does (0 is 1 BC, -1 is 2 BC).
struct LocalTime {
    int year = 0;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // Ahead of UTC, in seconds; seconds below a minute are dropped.
    int offsetSeconds = 0;
};

// The time field of `time`, which IsRecordLine accepts for any year the
// fields can hold. Never throws except std::bad_alloc.
std::string FormatTime(const LocalTime& time);

// The text of a field as written in a line, escapes undone. `field` ends in
// no unfinished escape. Never throws except std::bad_alloc.
std::string UnescapeField(std::string_view field);

// The present local time as the time field writes it.
std::string LocalTimeNow();

}  // namespace history
