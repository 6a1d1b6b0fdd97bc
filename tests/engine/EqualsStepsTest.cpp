// The steps of "=", each row's stacks and output worked out by hand from the
// conversion's and the evaluation's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EqualsCommand.h"
#include "engine/EqualsSteps.h"
#include "engine/EvaluationError.h"

namespace {

using calc::EqualsSteps;
using Kind = EqualsSteps::EvaluationRow::Kind;

// `marks`: "(" a "(" was taken off, "^" a "^" stayed on top, "-" a leading
// minus was written.
struct ConversionRow {
    // The character read from the entry, or '=' for the closing row that empties the stack.
    char symbol;
    // The operators written to the output in this row, in the order they leave the stack: the
    // second "/" of "8/2^2/2" takes "^/", the top one first.
    const char* taken;
    // 0 when the row puts nothing on the stack, as for digits, ")" and "=".
    char pushed;
    const char* marks;
    // The stack after the row, bottom first, so in "/^" the "^" is on top.
    const char* stack;
    // All the output written up to and including this row, not just what the row added.
    const char* output;
};

// `stack` with its values separated by spaces; `value` the message of an
// error.
struct EvaluationRow {
    Kind kind;
    // The postfix field the row handles, as written there; empty for the result and for an error
    // that belongs to no field.
    const char* field;
    // The operands are filled in for an operator that found both of them, also when it then fails,
    // as in "1/0"; they are empty in other rows.
    const char* left;
    const char* right;
    const char* value;
    // The stack after the row, bottom first. A failed operator leaves its operands on it: "1/0"
    // ends with "1 0".
    const char* stack;
};

struct Case {
    int line;
    const char* entry;
    // Left empty in the tables that check the evaluation only.
    std::vector<ConversionRow> conversion;
    std::vector<EvaluationRow> evaluation;
};

// Puts the three flags into one text in a fixed order, so a single comparison also catches a flag
// that is set when it should not be.
std::string Marks(const EqualsSteps::ConversionRow& row) {
    std::string marks;
    if (row.openDropped) marks += '(';
    if (row.powerKept) marks += '^';
    if (row.leadingMinus) marks += '-';
    return marks;
}

std::string Joined(const std::vector<std::string>& values) {
    std::string joined;
    for (const std::string& value : values) joined += (joined.empty() ? "" : " ") + value;
    return joined;
}

// The ASSERT leaves only this helper, not the test that called it, and keeps the loop from reading
// past the shorter of the two lists.
void ExpectConversion(const EqualsSteps& steps, const std::vector<ConversionRow>& rows) {
    ASSERT_EQ(steps.ConversionRowCount(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are counted from 1 in the failure message, while the index passed to
        // ConversionRowAt starts at 0.
        SCOPED_TRACE("conversion row " + std::to_string(i + 1));
        const EqualsSteps::ConversionRow got = steps.ConversionRowAt(i);
        EXPECT_EQ(got.symbol, rows[i].symbol);
        EXPECT_EQ(got.taken, rows[i].taken);
        EXPECT_EQ(got.pushed, rows[i].pushed);
        EXPECT_EQ(Marks(got), rows[i].marks);
        EXPECT_EQ(got.stack, rows[i].stack);
        EXPECT_EQ(got.output, rows[i].output);
    }
}

// Works as ExpectConversion does, with the stack's values joined by spaces so that they compare as
// one text.
void ExpectEvaluation(const EqualsSteps& steps, const std::vector<EvaluationRow>& rows) {
    ASSERT_EQ(steps.EvaluationRowCount(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("evaluation row " + std::to_string(i + 1));
        const EqualsSteps::EvaluationRow got = steps.EvaluationRowAt(i);
        EXPECT_EQ(got.kind, rows[i].kind);
        EXPECT_EQ(got.field, rows[i].field);
        EXPECT_EQ(got.left, rows[i].left);
        EXPECT_EQ(got.right, rows[i].right);
        EXPECT_EQ(got.value, rows[i].value);
        EXPECT_EQ(Joined(got.stack), rows[i].stack);
    }
}

// The last rows are what "=" shows: the postfix field, and the result field
// or the error's message.
void ExpectLastRowsAsEqualsShows(const EqualsSteps& steps, const std::string& entry,
                                 const std::string& separator) {
    // The postfix and the result are computed anew by the functions behind "=", apart from the
    // recorded steps, so the rows cannot drift from what the user is shown.
    const std::string postfix = calc::PostfixOfEntry(entry);
    // Both counts are unsigned; the checks keep "count - 1" below from wrapping round when there
    // are no rows.
    ASSERT_NE(steps.ConversionRowCount(), 0u);
    ASSERT_NE(steps.EvaluationRowCount(), 0u);
    EXPECT_EQ(steps.ConversionRowAt(steps.ConversionRowCount() - 1).output, postfix);
    std::string shown;
    try {
        shown = calc::ResultOfPostfix(postfix, separator);
    } catch (const calc::EvaluationError& error) {
        // A failed evaluation is no test failure here: its message is what the last row must hold
        // as its value.
        shown = error.what();
    }
    EXPECT_EQ(steps.EvaluationRowAt(steps.EvaluationRowCount() - 1).value, shown);
}

constexpr Kind N = Kind::kNumber;
constexpr Kind O = Kind::kOperator;
constexpr Kind R = Kind::kResult;
constexpr Kind E = Kind::kError;

// An operator read writes a comma and one taken off writes itself and a comma, so "(1+2)*3" gets a
// doubled comma: ")" leaves "1,2,+," and "*" adds another. The empty field between the two gives
// no evaluation row. A lone number meets no operator and stays without a comma.
TEST(EqualsSteps, EveryRowOfTheDesignsExamples) {
    // A leading minus is written as ",0,1,-,", which evaluates to -1, and a "*" goes on the stack
    // in its place. So "-(2+3)" is worked out as -1 times 5 and gives -5.
    const Case cases[] = {
        {__LINE__,
         "(1+2)*3",
         {
             {'(', "", '(', "", "(", ""},
             {'1', "", 0, "", "(", "1"},
             {'+', "", '+', "", "(+", "1,"},
             {'2', "", 0, "", "(+", "1,2"},
             {')', "+", 0, "(", "", "1,2,+,"},
             {'*', "", '*', "", "*", "1,2,+,,"},
             {'3', "", 0, "", "*", "1,2,+,,3"},
             {'=', "*", 0, "", "", "1,2,+,,3,*,"},
         },
         {
             {N, "1", "", "", "1", "1"},
             {N, "2", "", "", "2", "1 2"},
             {O, "+", "1", "2", "3", "3"},
             {N, "3", "", "", "3", "3 3"},
             {O, "*", "3", "3", "9", "9"},
             {R, "", "", "", "9", "9"},
         }},
        // "*" and "/" take every "*", "/" and "^" off down to "(".
        {__LINE__,
         "8/2^2/2",
         {
             {'8', "", 0, "", "", "8"},
             {'/', "", '/', "", "/", "8,"},
             {'2', "", 0, "", "/", "8,2"},
             {'^', "", '^', "", "/^", "8,2,"},
             {'2', "", 0, "", "/^", "8,2,2"},
             {'/', "^/", '/', "", "/", "8,2,2,^,/,"},
             {'2', "", 0, "", "/", "8,2,2,^,/,2"},
             {'=', "/", 0, "", "", "8,2,2,^,/,2,/,"},
         },
         {
             {N, "8", "", "", "8", "8"},
             {N, "2", "", "", "2", "8 2"},
             {N, "2", "", "", "2", "8 2 2"},
             {O, "^", "2", "2", "4", "8 4"},
             {O, "/", "8", "4", "2", "2"},
             {N, "2", "", "", "2", "2 2"},
             {O, "/", "2", "2", "1", "1"},
             {R, "", "", "", "1", "1"},
         }},
        // A "^" on a "^" is written at once; the first stays on the stack.
        {__LINE__,
         "2^3^2",
         {
             {'2', "", 0, "", "", "2"},
             {'^', "", '^', "", "^", "2,"},
             {'3', "", 0, "", "^", "2,3"},
             {'^', "", 0, "^", "^", "2,3,^,"},
             {'2', "", 0, "", "^", "2,3,^,2"},
             {'=', "^", 0, "", "", "2,3,^,2,^,"},
         },
         {
             {N, "2", "", "", "2", "2"},
             {N, "3", "", "", "3", "2 3"},
             {O, "^", "2", "3", "8", "8"},
             {N, "2", "", "", "2", "8 2"},
             {O, "^", "8", "2", "64", "64"},
             {R, "", "", "", "64", "64"},
         }},
        {__LINE__,
         "5+3",
         {
             {'5', "", 0, "", "", "5"},
             {'+', "", '+', "", "+", "5,"},
             {'3', "", 0, "", "+", "5,3"},
             {'=', "+", 0, "", "", "5,3,+,"},
         },
         {
             {N, "5", "", "", "5", "5"},
             {N, "3", "", "", "3", "5 3"},
             {O, "+", "5", "3", "8", "8"},
             {R, "", "", "", "8", "8"},
         }},
        // The leading comma and the doubled one store nothing: no rows.
        {__LINE__,
         "-(2+3)",
         {
             {'-', "", '*', "-", "*", ",0,1,-,"},
             {'(', "", '(', "", "*(", ",0,1,-,"},
             {'2', "", 0, "", "*(", ",0,1,-,2"},
             {'+', "", '+', "", "*(+", ",0,1,-,2,"},
             {'3', "", 0, "", "*(+", ",0,1,-,2,3"},
             {')', "+", 0, "(", "*", ",0,1,-,2,3,+,"},
             {'=', "*", 0, "", "", ",0,1,-,2,3,+,,*,"},
         },
         {
             {N, "0", "", "", "0", "0"},
             {N, "1", "", "", "1", "0 1"},
             {O, "-", "0", "1", "-1", "-1"},
             {N, "2", "", "", "2", "-1 2"},
             {N, "3", "", "", "3", "-1 2 3"},
             {O, "+", "2", "3", "5", "-1 5"},
             {O, "*", "-1", "5", "-5", "-5"},
             {R, "", "", "", "-5", "-5"},
         }},
        // The error is the last row, at its operator, the stack as it was.
        {__LINE__,
         "1/0",
         {
             {'1', "", 0, "", "", "1"},
             {'/', "", '/', "", "/", "1,"},
             {'0', "", 0, "", "/", "1,0"},
             {'=', "/", 0, "", "", "1,0,/,"},
         },
         {
             {N, "1", "", "", "1", "1"},
             {N, "0", "", "", "0", "1 0"},
             {E, "/", "1", "0", "Floating point division by zero", "1 0"},
         }},
        // No comma closes a lone number, and "=" finds the stack empty.
        {__LINE__,
         "5",
         {
             {'5', "", 0, "", "", "5"},
             {'=', "", 0, "", "", "5"},
         },
         {
             {N, "5", "", "", "5", "5"},
             {R, "", "", "", "5", "5"},
         }},
        // An operator short of operands fails with none shown.
        {__LINE__,
         "5++3",
         {
             {'5', "", 0, "", "", "5"},
             {'+', "", '+', "", "+", "5,"},
             {'+', "+", '+', "", "+", "5,,+,"},
             {'3', "", 0, "", "+", "5,,+,3"},
             {'=', "+", 0, "", "", "5,,+,3,+,"},
         },
         {
             {N, "5", "", "", "5", "5"},
             {E, "+", "", "", "Operator + is missing an operand", "5"},
         }},
        // A ")" left after clear finds no "(" to take off.
        {__LINE__,
         "5+3)",
         {
             {'5', "", 0, "", "", "5"},
             {'+', "", '+', "", "+", "5,"},
             {'3', "", 0, "", "+", "5,3"},
             {')', "+", 0, "", "", "5,3,+,"},
             {'=', "", 0, "", "", "5,3,+,"},
         },
         {
             {N, "5", "", "", "5", "5"},
             {N, "3", "", "", "3", "5 3"},
             {O, "+", "5", "3", "8", "8"},
             {R, "", "", "", "8", "8"},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The text goes straight to StepsOfEquals, with no Entry, no counters and no check that it
        // is complete, which lets a row hold an unmatched ")".
        const EqualsSteps steps = calc::StepsOfEquals(c.entry, ".");
        ExpectConversion(steps, c.conversion);
        ExpectEvaluation(steps, c.evaluation);
        // The tables above are worked by hand; this ties their last rows to what the engine itself
        // returns for the same entry.
        ExpectLastRowsAsEqualsShows(steps, c.entry, ".");
    }
}

// 10^200*10^200 is 1E400, past the largest double of about 1.8E308, and is written as a bound with
// ">". The value behind the bound is not cut off: divided by 1E300 it still gives 1E100. Only when
// such a value is the final result does an overflow error take the place of the result row.
TEST(EqualsSteps, ValuesAreWrittenAsTheResultIs) {
    // The separator given, 15 significant digits, the number's value rather
    // than its text; a step beyond the double range as a bound.
    const Case cases[] = {
        {__LINE__,
         "07/3",
         {},
         {
             {N, "07", "", "", "7", "7"},
             {N, "3", "", "", "3", "7 3"},
             {O, "/", "7", "3", "2,33333333333333", "2,33333333333333"},
             {R, "", "", "", "2,33333333333333", "2,33333333333333"},
         }},
        {__LINE__,
         "10^200*10^200/10^300",
         {},
         {
             {N, "10", "", "", "10", "10"},
             {N, "200", "", "", "200", "10 200"},
             {O, "^", "10", "200", "1E200", "1E200"},
             {N, "10", "", "", "10", "1E200 10"},
             {N, "200", "", "", "200", "1E200 10 200"},
             {O, "^", "10", "200", "1E200", "1E200 1E200"},
             {O, "*", "1E200", "1E200", ">1,79769313486232E308", ">1,79769313486232E308"},
             {N, "10", "", "", "10", ">1,79769313486232E308 10"},
             {N, "300", "", "", "300", ">1,79769313486232E308 10 300"},
             {O, "^", "10", "300", "1E300", ">1,79769313486232E308 1E300"},
             {O, "/", ">1,79769313486232E308", "1E300", "1E100", "1E100"},
             {R, "", "", "", "1E100", "1E100"},
         }},
        // The result's own overflow is the last row, at no field.
        {__LINE__,
         "10^200*10^200",
         {},
         {
             {N, "10", "", "", "10", "10"},
             {N, "200", "", "", "200", "10 200"},
             {O, "^", "10", "200", "1E200", "1E200"},
             {N, "10", "", "", "10", "1E200 10"},
             {N, "200", "", "", "200", "1E200 10 200"},
             {O, "^", "10", "200", "1E200", "1E200 1E200"},
             {O, "*", "1E200", "1E200", ">1,79769313486232E308", ">1,79769313486232E308"},
             {E, "", "", "", "Floating point overflow", ">1,79769313486232E308"},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The comma given here is the decimal separator of the written values. The postfix goes on
        // using commas between its fields, whatever separator is passed.
        const EqualsSteps steps = calc::StepsOfEquals(c.entry, ",");
        // The conversion lists are empty in this table, so calling ExpectConversion would fail on
        // the row count. The last conversion row is still checked by the call that follows.
        ExpectEvaluation(steps, c.evaluation);
        ExpectLastRowsAsEqualsShows(steps, c.entry, ",");
    }
}

// The recorder keeps no text per row: a long entry's steps take memory
// linear in it, and each row still shows its whole stack and output.
TEST(EqualsSteps, LongEntryKeepsEveryRowWhole) {
    // "(1+(1+…1)+1)+1", as deep as the entry rules let it be typed.
    std::string entry;
    constexpr int kDepth = 20000;
    // Each "(1+" leaves a "(" and a "+" on the stack, and nothing is taken off until the first
    // ")", so the stack grows by two with each round.
    for (int i = 0; i < kDepth; ++i) entry += "(1+";
    entry += "1";
    for (int i = 0; i < kDepth; ++i) entry += ")+1";
    const EqualsSteps steps = calc::StepsOfEquals(entry, ".");
    // The entry has 60000 + 1 + 60000 = 120001 characters and each gets one row; the closing "="
    // adds the last. The check must hold before rows are read by index.
    ASSERT_EQ(steps.ConversionRowCount(), entry.size() + 1);
    // The 20000 groups of three characters fill the rows 0 to 59999, so index 60000 is the
    // innermost "1", where the stack is at its deepest.
    const EqualsSteps::ConversionRow deepest = steps.ConversionRowAt(3 * kDepth);
    EXPECT_EQ(deepest.symbol, '1');
    std::string stack;
    for (int i = 0; i < kDepth; ++i) stack += "(+";
    // Digits go to the output and never onto the stack, which is why the "1" of each group is
    // absent here.
    EXPECT_EQ(deepest.stack, stack);
    const EqualsSteps::EvaluationRow last = steps.EvaluationRowAt(steps.EvaluationRowCount() - 1);
    EXPECT_EQ(last.kind, Kind::kResult);
    // 20000 ones before the innermost, the innermost itself and 20000 after it add up to 40001.
    EXPECT_EQ(last.value, std::to_string(2 * kDepth + 1));
    // Compares the full postfix of the long entry as well, so the output of the last row is
    // checked whole and not just its length.
    ExpectLastRowsAsEqualsShows(steps, entry, ".");
}

}  // namespace
