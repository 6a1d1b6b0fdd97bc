#include "history/RecordFormat.h"

#include <QByteArrayView>
#include <QDateTime>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace history {
namespace {

constexpr char kSeparator = '\t';
constexpr std::size_t kFieldCount = 5;
constexpr std::string_view kResultKind = "=";
constexpr std::string_view kErrorKind = "!";

void AppendEscaped(std::string& out, std::string_view field) {
    for (const char c : field) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

// The character an escape stands for, or '\0' for no escape of ours.
char Unescaped(char code) {
    switch (code) {
        case '\\': return '\\';
        case 't': return '\t';
        case 'n': return '\n';
        case 'r': return '\r';
        default: return '\0';
    }
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The first byte at or after `at` that a record line's check stops at:
// separators and other control characters, the escape character, and every
// byte of a character beyond ASCII. Eight bytes at a time where it can.
std::size_t NextToLookAt(std::string_view line, std::size_t at) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    // Each flags (in its byte's high bit) the first byte that is zero, or
    // below n, exactly: a borrow starts only at such a byte, so it may flag
    // later bytes too, never earlier ones.
    const auto zero = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighs; };
    const auto below = [](std::uint64_t w, std::uint64_t n) {
        return (w - kOnes * n) & ~w & kHighs;
    };
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + sizeof(std::uint64_t) <= line.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t w = 0;
            std::memcpy(&w, line.data() + at, sizeof w);
            const std::uint64_t flags =
                (w & kHighs) | below(w, 0x20) | zero(w ^ (kOnes * 0x7f)) | zero(w ^ (kOnes * '\\'));
            if (flags != 0) return at + static_cast<std::size_t>(std::countr_zero(flags)) / 8;
        }
    }
    for (; at < line.size(); ++at) {
        const auto c = static_cast<unsigned char>(line[at]);
        if (IsControl(c) || c == '\\' || c >= 0x80) return at;
    }
    return at;
}

bool IsDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The year: four digits, or a sign and four digits or more (at most what
// an int holds), ISO 8601's expanded form. Returns its length, 0 for none.
std::size_t YearLength(std::string_view time) {
    if (time.empty() || (time[0] != '+' && time[0] != '-')) {
        return time.size() >= 4 && IsDigits(time.substr(0, 4)) ? 4 : 0;
    }
    std::size_t digits = 1;
    while (digits < time.size() && digits <= 10 && IsDigits(time.substr(digits, 1))) ++digits;
    return digits - 1 >= 4 && digits - 1 <= 10 ? digits : 0;
}

// "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM" / "-HH:MM".
bool IsTime(std::string_view time) {
    const std::size_t year = YearLength(time);
    if (year == 0) return false;
    time.remove_prefix(year);
    constexpr std::string_view kShape = "-00-00T00:00:00";
    if (time.size() != kShape.size() + 1 && time.size() != kShape.size() + 6) return false;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] == '0' ? !IsDigits(time.substr(i, 1)) : time[i] != kShape[i]) return false;
    }
    const std::string_view zone = time.substr(kShape.size());
    if (zone == "Z") return true;
    return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && IsDigits(zone.substr(1, 2)) &&
           zone[3] == ':' && IsDigits(zone.substr(4, 2));
}

// Splits at the separator into exactly kFieldCount fields.
std::optional<std::array<std::string_view, kFieldCount>> Fields(std::string_view line) {
    std::array<std::string_view, kFieldCount> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const std::size_t end = line.find(kSeparator, start);
        const bool last = i + 1 == kFieldCount;
        if ((end == std::string_view::npos) != last) return std::nullopt;
        fields[i] = line.substr(start, last ? std::string_view::npos : end - start);
        start = end + 1;
    }
    return fields;
}

}  // namespace

std::string UnescapeField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        out += field[i] == '\\' ? Unescaped(field[++i]) : field[i];
    }
    return out;
}

std::string FormatLine(const Record& record) {
    std::string line;
    line.reserve(record.time.size() + record.entry.size() + record.postfix.size() +
                 record.result.size() + 8);
    AppendEscaped(line, record.time);
    line += kSeparator;
    AppendEscaped(line, record.entry);
    line += kSeparator;
    AppendEscaped(line, record.postfix);
    line += kSeparator;
    line += record.failed ? kErrorKind : kResultKind;
    line += kSeparator;
    AppendEscaped(line, record.result);
    line += '\n';
    return line;
}

bool IsRecordLine(std::string_view line) noexcept {
    if (line.size() > kMaxLineBytes) return false;
    // One pass over the bytes, as an index reads millions of lines: where
    // the separators are, that no raw control character and only our
    // escapes stand anywhere (a time or a kind holding one fails its own
    // check below anyway), and whether the UTF-8 check is needed at all.
    std::array<std::size_t, kFieldCount - 1> separators{};
    std::size_t found = 0;
    bool ascii = true;
    for (std::size_t i = NextToLookAt(line, 0); i < line.size(); i = NextToLookAt(line, i + 1)) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == kSeparator) {
            if (found == separators.size()) return false;
            separators[found++] = i;
        } else if (c >= 0x80) {
            ascii = false;
        } else if (IsControl(c)) {
            return false;
        } else if (c == '\\' && (++i == line.size() || Unescaped(line[i]) == '\0')) {
            return false;
        }
    }
    if (found != separators.size()) return false;
    if (!ascii && !QByteArrayView(line.data(), static_cast<qsizetype>(line.size())).isValidUtf8()) {
        return false;
    }
    const std::string_view kind = line.substr(separators[2] + 1, separators[3] - separators[2] - 1);
    return IsTime(line.substr(0, separators[0])) && (kind == kResultKind || kind == kErrorKind);
}

std::optional<Record> ParseLine(std::string_view line) {
    if (!IsRecordLine(line)) return std::nullopt;
    const auto fields = Fields(line);
    const auto& [time, entry, postfix, kind, result] = *fields;
    return Record{std::string(time), UnescapeField(entry), UnescapeField(postfix),
                  kind == kErrorKind, UnescapeField(result)};
}

std::string FormatTime(const LocalTime& time) {
    const int minutes = std::abs(time.offsetSeconds) / 60;
    // Digits written here, not by Qt, so no locale can change them.
    char year[16];
    if (time.year >= 0 && time.year <= 9999) {
        std::snprintf(year, sizeof year, "%04d", time.year);
    } else {
        std::snprintf(year, sizeof year, "%c%04lld", time.year < 0 ? '-' : '+',
                      std::llabs(static_cast<long long>(time.year)));
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", year, time.month,
                  time.day, time.hour, time.minute, time.second, time.offsetSeconds < 0 ? '-' : '+',
                  minutes / 60 % 100, minutes % 60);
    return text;
}

std::string LocalTimeNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // Qt has no year 0: its year -1 is 1 BC, ISO 8601's year 0.
    const int year = date.year() < 0 ? date.year() + 1 : date.year();
    return FormatTime({year, date.month(), date.day(), time.hour(), time.minute(), time.second(),
                       now.offsetFromUtc()});
}

}  // namespace history
