/*
 * Presses sequences of calculator buttons and checks the entry text they build together with the
 * three counters kept beside it. The table tests go through ExpectEntry, which has Press play a
 * row from the start state and then compares text and counters. The remaining tests call the
 * engine directly: one with characters that are no symbols, one with random commands, one with an
 * empty text. They share one rule, that the counters must equal those of typing the present text
 * from the start, so a change to one counter has to hold for backspace and clear as well as for
 * appending.
 */
#include <gtest/gtest.h>

#include <random>

#include "EntryDriver.h"

namespace {

// One row: buttons separated by spaces, where "C" clears and "BS" takes back one character, then
// the text and counters they must leave. An empty button string checks the start state itself.
struct Case {
    // Holds __LINE__ of the row, so a failure reported from the shared helper can still be traced
    // to its table entry.
    int line;
    const char* buttons;
    const char* text;
    // 1 once the number being entered has its point, which makes a further "." ignored. A new
    // number begins at 0 again, so "1.5*2." is accepted.
    int pointFlag;
    int openParens;
    // In these rows 0 means the current number is a lone zero, 1 that it has gone beyond that, and
    // 2 that an operator, a leading minus or "(" came last. A ")" keeps the state of what it
    // closes: "2*(0)" stays at 0 and "(5)" at 1.
    int entryState;
};

// Uses EXPECT rather than ASSERT, so one run shows every field of a row that differs.
void ExpectEntry(const Case& c) {
    SCOPED_TRACE(c.line);
    SCOPED_TRACE(c.buttons);
    const Entry e = Press(c.buttons);
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(e.counters.PointFlag, c.pointFlag);
    EXPECT_EQ(e.counters.OpenParens, c.openParens);
    EXPECT_EQ(e.counters.EntryState, c.entryState);
}

// The start "0" is replaced by a digit but kept before a point or "+", giving "5", "0." and "0+".
// After an operator a zero is kept and only repeated zeros are dropped: in "5 + 0 0 7" the second
// 0 is ignored and 7 is appended, giving "5+07".
TEST(AppendSymbol, DigitsPointsAndOperators) {
    const Case cases[] = {
        {__LINE__, "", "0", 0, 0, 0},
        {__LINE__, "0 0 5", "5", 0, 0, 1},
        {__LINE__, "1 0 0", "100", 0, 0, 1},
        {__LINE__, ".", "0.", 1, 0, 1},
        {__LINE__, ". 5", "0.5", 1, 0, 1},
        {__LINE__, ". 0 0", "0.00", 1, 0, 1},
        {__LINE__, "1 . 5 .", "1.5", 1, 0, 1},
        {__LINE__, "5 + .", "5+.", 1, 0, 1},
        {__LINE__, "+", "0+", 0, 0, 2},
        {__LINE__, "5 + 0 0 7", "5+07", 0, 0, 1},
        {__LINE__, "5 + 0 . 0 0", "5+0.00", 1, 0, 1},
        {__LINE__, "5 + * 3", "5+*3", 0, 0, 1},
        {__LINE__, "2 ^ 3", "2^3", 0, 0, 1},
        {__LINE__, "1 . 5 * 2 .", "1.5*2.", 1, 0, 1},
    };
    for (const Case& c : cases) ExpectEntry(c);
}

// At the start a minus replaces the "0" and acts as a sign, while "+" would give "0+". It is
// ignored after an operator, another minus or a bare point, although "*" may follow "+" as in
// "5+*3".
TEST(AppendSymbol, Minus) {
    const Case cases[] = {
        {__LINE__, "-", "-", 0, 0, 2},          {__LINE__, "- 5", "-5", 0, 0, 1},
        {__LINE__, "- - 5", "-5", 0, 0, 1},     {__LINE__, "- 0 0", "-0", 0, 0, 0},
        {__LINE__, "5 + -", "5+", 0, 0, 2},     {__LINE__, "5 . -", "5.", 1, 0, 1},
        {__LINE__, "5 - 3", "5-3", 0, 0, 1},    {__LINE__, "( -", "(-", 0, 1, 2},
        {__LINE__, "( 5 ) -", "(5)-", 0, 0, 2},
    };
    for (const Case& c : cases) ExpectEntry(c);
}

TEST(AppendSymbol, NothingButSymbolsApply) {
    // Each counter starts nonzero, so a reset of any of them by a refused character would show.
    calc::EntryCounters counters{1, 2, 1};
    EXPECT_EQ(calc::AppendSymbol("12", 'x', counters), "12");
    EXPECT_EQ(calc::AppendSymbol("12", '=', counters), "12");
    EXPECT_EQ(counters, (calc::EntryCounters{1, 2, 1}));
}

TEST(AppendSymbol, NothingNumericFollowsCloseParen) {
    // "0" and "." are refused after ")" as "1"-"9" are, so "(5)0"
    // cannot silently evaluate as 5.
    const Case cases[] = {
        {__LINE__, "( 5 ) 7", "(5)", 0, 0, 1},
        {__LINE__, "( 5 ) 0", "(5)", 0, 0, 1},
        {__LINE__, "( 5 ) .", "(5)", 0, 0, 1},
        {__LINE__, "( 5 ) + 0", "(5)+0", 0, 0, 0},
    };
    for (const Case& c : cases) ExpectEntry(c);
}

// "(" is accepted only where a number could begin, so it is ignored after a digit, a point or
// another "(". ")" needs an open parenthesis and a finished operand: "( 5 + )" and "( 5 . )" leave
// the parenthesis open with OpenParens at 1.
TEST(Parentheses, OpenAndClose) {
    const Case cases[] = {
        {__LINE__, "(", "(", 0, 1, 2},
        {__LINE__, "( (", "(", 0, 1, 2},
        {__LINE__, "( . 5", "(.5", 1, 1, 1},
        {__LINE__, "( 5 ) )", "(5)", 0, 0, 1},
        {__LINE__, "1 + ( 2 * ( 3", "1+(2*(3", 0, 2, 1},
        {__LINE__, "1 + ( 2 * ( 3 ) )", "1+(2*(3)", 0, 1, 1},
        {__LINE__, "5 (", "5", 0, 0, 1},
        {__LINE__, "5 + 0 (", "5+0", 0, 0, 0},
        {__LINE__, "5 . (", "5.", 1, 0, 1},
        {__LINE__, "( - 3 )", "(-3)", 0, 0, 1},
        {__LINE__, "5 )", "5", 0, 0, 1},
        {__LINE__, "( 5 + )", "(5+", 0, 1, 2},
        {__LINE__, "( 5 . )", "(5.", 1, 1, 1},
        {__LINE__, "( 1 . 5 ) * 2", "(1.5)*2", 0, 0, 1},
    };
    for (const Case& c : cases) ExpectEntry(c);
}

TEST(Parentheses, ZeroMayBeginTheNumberInside) {
    // "(" starts a number as an operator does, so one leading zero may follow.
    const Case cases[] = {
        {__LINE__, "( 0 . 5", "(0.5", 1, 1, 1},    {__LINE__, "( 0", "(0", 0, 1, 0},
        {__LINE__, "( 0 5", "(05", 0, 1, 1},       {__LINE__, "( 0 0 5", "(05", 0, 1, 1},
        {__LINE__, "2 * ( 0 )", "2*(0)", 0, 0, 0},
    };
    for (const Case& c : cases) ExpectEntry(c);
}

// The rows that press on after C prove the counters were reset too: in "( C 5 )" the ")" is
// ignored because no parenthesis is open any more.
TEST(Clear, ReturnsToTheStartState) {
    // Clear forgets open parentheses and the zero state too.
    const Case cases[] = {
        {__LINE__, "( C", "0", 0, 0, 0},       {__LINE__, "( C 5", "5", 0, 0, 1},
        {__LINE__, "( C 5 )", "5", 0, 0, 1},   {__LINE__, "5 + C 0", "0", 0, 0, 0},
        {__LINE__, "7 C 0 0", "0", 0, 0, 0},   {__LINE__, "1 . 5 C .", "0.", 1, 0, 1},
        {__LINE__, "( ( 1 + C", "0", 0, 0, 0},
    };
    for (const Case& c : cases) ExpectEntry(c);
}

// In "( 1 . 5 ) BS ." the backspace removes ")", which reopens the parenthesis and makes 1.5 the
// current number again, point included. The last "." is therefore ignored and "(1.5" remains with
// counters 1, 1, 1.
TEST(BackSpace, CountersMatchTheRemainingText) {
    // After a backspace the counters are those of typing the remaining
    // text afresh, so the point rule follows the number that is left.
    const Case cases[] = {
        {__LINE__, "BS", "0", 0, 0, 0},
        {__LINE__, "5 BS BS", "0", 0, 0, 0},
        {__LINE__, "1 + BS .", "1.", 1, 0, 1},
        {__LINE__, "1 + BS * .", "1*.", 1, 0, 1},
        {__LINE__, "1 . BS .", "1.", 1, 0, 1},
        {__LINE__, "2 ^ BS .", "2.", 1, 0, 1},
        {__LINE__, "1 . 5 ^ BS .", "1.5", 1, 0, 1},
        {__LINE__, "1 . 5 + BS .", "1.5", 1, 0, 1},
        {__LINE__, "( 1 . 5 ) BS .", "(1.5", 1, 1, 1},
        {__LINE__, "- BS 0", "0", 0, 0, 0},
        {__LINE__, "0 + BS 0", "0", 0, 0, 0},
        {__LINE__, "5 + 0 BS 0", "5+0", 0, 0, 0},
        {__LINE__, "5 + 0 BS", "5+", 0, 0, 2},
        {__LINE__, "1 0 BS 0", "10", 0, 0, 1},
        {__LINE__, "( BS", "0", 0, 0, 0},
        {__LINE__, "( 5 ) BS", "(5", 0, 1, 1},
        {__LINE__, "( 0 ) BS", "(0", 0, 1, 0},
        {__LINE__, "2 * ( BS", "2*", 0, 0, 2},
        {__LINE__, "( 5 ) BS )", "(5)", 0, 0, 1},
    };
    for (const Case& c : cases) ExpectEntry(c);
}

// Whatever was pressed, the counters are always those of typing the entry
// text itself from the start: the invariant every rule above relies on.
TEST(EntryRules, CountersAlwaysFollowFromTheText) {
    const std::string commands = std::string(calc::kDigits) + "." + std::string(calc::kOperators) +
                                 "()" + calc::kClearCommand + calc::kBackSpaceCommand;
    // The fixed seed makes a failing sequence come back on the next run with the same standard
    // library.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::size_t> pick(0, commands.size() - 1);
    for (int run = 0; run < 2000; ++run) {
        Entry entry;
        std::string pressed;
        for (int step = 0; step < 30; ++step) {
            const char command = commands[pick(random)];
            // The backspace command is recorded as "#" to keep the failure message readable.
            pressed += command == calc::kBackSpaceCommand ? '#' : command;
            entry.text = calc::ApplyEntryCommand(entry.text, command, entry.counters);
            // Retyping must first give the same text, which shows that no sequence of commands
            // reaches a text that typing could not; only then are the counters comparable.
            const Entry retyped = Typed(entry.text);
            ASSERT_EQ(retyped.text, entry.text) << "after " << pressed;
            ASSERT_EQ(retyped.counters, entry.counters)
                << "after " << pressed << " -> " << entry.text;
        }
    }
}

// No command trips over an empty text (no last character): it counts as the
// start text, in place and as a value alike.
TEST(EntryRules, AnEmptyTextCountsAsTheStartText) {
    const std::string commands = std::string(calc::kDigits) + "." + std::string(calc::kOperators) +
                                 "()" + calc::kClearCommand + calc::kBackSpaceCommand;
    for (const char command : commands) {
        // Traced as a number because the backspace command is not a printable character.
        SCOPED_TRACE(static_cast<int>(command));
        calc::EntryCounters fromEmpty;
        calc::EntryCounters fromStart;
        const std::string start = calc::ApplyEntryCommand(calc::StartText, command, fromStart);
        EXPECT_EQ(calc::ApplyEntryCommand("", command, fromEmpty), start);
        EXPECT_EQ(fromEmpty, fromStart);
        std::string inPlace;
        calc::EntryCounters counters;
        // Must report a change for every command: even one that the start text ignores, such as
        // ")", turns the empty text into "0".
        EXPECT_TRUE(calc::EditEntryText(inPlace, command, counters));
        EXPECT_EQ(inPlace, start);
    }
}

}  // namespace
