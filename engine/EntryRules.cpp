#include "engine/EntryRules.h"

#include <string_view>

#include "engine/Symbols.h"

namespace calc {
namespace {

// The rules below see a non-empty text: ApplyEntryCommand and AppendSymbol put
// StartText in place of an empty one.

bool IsStartText(const std::string& text) { return text == StartText; }

// Start of the number run (digits and points) that ends the text.
std::size_t LastNumberStart(std::string_view text) {
    std::size_t start = text.size();
    while (start > 0 && IsNumberChar(text[start - 1])) --start;
    return start;
}

// What a "0" would do after `text`, derived from its tail alone: the state is
// set by the last symbol that touched it, and a ")" leaves the state of the
// digit before it.
std::int32_t EntryStateOf(const std::string& text) {
    std::size_t end = text.size();
    if (end > 0 && text[end - 1] == ')') --end;
    if (end == 0) return 0;
    const char last = text[end - 1];
    if (IsOperator(last) || last == '(') return 2;
    if (last != '0') return 1;
    // A trailing "0" leaves state 1 inside a number; a "0" that opened a
    // number (behind an operator, "(" or at the start) leaves state 0.
    return end - LastNumberStart(std::string_view(text).substr(0, end)) == 1 ? 0 : 1;
}

std::int32_t PointFlagOf(const std::string& text) {
    if (!text.empty() && text.back() == ')') return 0;
    const std::size_t start = LastNumberStart(text);
    return text.find('.', start) == std::string::npos ? 0 : 1;
}

std::string AppendDigit(std::string text, char digit, EntryCounters& counters) {
    if (text.back() == ')') return text;
    if (IsStartText(text)) text.clear();
    text += digit;
    counters.EntryState = 1;
    return text;
}

std::string AppendZero(std::string text, EntryCounters& counters) {
    if (text.back() == ')' || counters.EntryState == 0) return text;
    if (counters.EntryState == 2) counters.EntryState = 0;
    text += '0';
    return text;
}

std::string AppendPoint(std::string text, EntryCounters& counters) {
    if (text.back() == ')' || counters.PointFlag != 0) return text;
    text += '.';
    counters.PointFlag = 1;
    counters.EntryState = 1;
    return text;
}

std::string AppendOperator(std::string text, char op, EntryCounters& counters) {
    text += op;
    counters.PointFlag = 0;
    counters.EntryState = 2;
    return text;
}

std::string AppendMinus(std::string text, EntryCounters& counters) {
    if (IsStartText(text)) {
        counters.PointFlag = 0;
        counters.EntryState = 2;
        return "-";
    }
    const char last = text.back();
    if (last == '(' || last == ')' || IsDigit(last))
        return AppendOperator(std::move(text), '-', counters);
    return text;
}

std::string AppendOpenParen(std::string text, EntryCounters& counters) {
    if (IsStartText(text)) {
        text.clear();
    } else if (!IsOperator(text.back())) {
        return text;
    }
    text += '(';
    counters.PointFlag = 0;
    counters.OpenParens += 1;
    // A number starts inside, so a single leading zero is allowed there.
    counters.EntryState = 2;
    return text;
}

std::string AppendCloseParen(std::string text, EntryCounters& counters) {
    if (counters.OpenParens <= 0 || !IsDigit(text.back())) return text;
    text += ')';
    counters.PointFlag = 0;
    counters.OpenParens -= 1;
    return text;
}

std::string ClearEntry(EntryCounters& counters) {
    counters = EntryCounters{};
    return StartText;
}

std::string EraseLast(std::string text, EntryCounters& counters) {
    const char removed = text.back();
    text.pop_back();
    if (removed == '(') counters.OpenParens -= 1;
    if (removed == ')') counters.OpenParens += 1;
    if (text.empty()) text = StartText;
    counters.PointFlag = PointFlagOf(text);
    counters.EntryState = EntryStateOf(text);
    return text;
}

}  // namespace

std::string AppendSymbol(std::string text, char symbol, EntryCounters& counters) {
    if (text.empty()) text = StartText;
    if (symbol == '0') return AppendZero(std::move(text), counters);
    if (IsDigit(symbol)) return AppendDigit(std::move(text), symbol, counters);
    if (symbol == '.') return AppendPoint(std::move(text), counters);
    if (symbol == '-') return AppendMinus(std::move(text), counters);
    if (IsOperator(symbol)) return AppendOperator(std::move(text), symbol, counters);
    return text;
}

std::string ApplyEntryCommand(std::string text, char command, EntryCounters& counters) {
    if (text.empty()) text = StartText;
    switch (command) {
        case '(': return AppendOpenParen(std::move(text), counters);
        case ')': return AppendCloseParen(std::move(text), counters);
        case kClearCommand: return ClearEntry(counters);
        case kBackSpaceCommand: return EraseLast(std::move(text), counters);
        default: return AppendSymbol(std::move(text), command, counters);
    }
}

bool EditEntryText(std::string& text, char command, EntryCounters& counters) {
    const std::size_t oldSize = text.size();
    const char oldLast = text.empty() ? '\0' : text.back();
    text = ApplyEntryCommand(std::move(text), command, counters);
    // Every command changes only the end of the text, or replaces a
    // one-character text, so its size and last character tell.
    return text.size() != oldSize || (!text.empty() && text.back() != oldLast);
}

}  // namespace calc
