// Every row of the golden table, on every platform: the entry types as
// written, converts to the postfix text of the table, and evaluates to the
// very double and result text of the table, or to its error.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ExpectError.h"
#include "engine/Entry.h"
#include "engine/EqualsCommand.h"
#include "engine/EqualsSteps.h"
#include "engine/Evaluate.h"
#include "engine/EvaluationError.h"

namespace {

// When `bits` is "error", `result` holds the expected message instead of a result text.
struct Row {
    int line;
    std::string entry, postfix, bits, result;
};

std::vector<Row> ReadTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Only records the failure; an unreadable file then yields no rows, and the row count check in
    // the test stops there.
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<Row> rows;
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        // Counted before comments and empty lines are skipped, so a trace gives the line in the
        // table file.
        ++line;
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        Row row{line, {}, {}, {}, {}};
        std::getline(fields, row.entry, '\t');
        std::getline(fields, row.postfix, '\t');
        std::getline(fields, row.bits, '\t');
        std::getline(fields, row.result);
        rows.push_back(row);
    }
    return rows;
}

// Comparing bits tells 0.0 from -0.0, which == treats as equal.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST(Golden, EveryRowGivesItsPostfixValueAndText) {
    const std::vector<Row> rows = ReadTable(CALC_GOLDEN_TABLE);
    // Without this an empty or cut-off table would pass, as the loop would have little or nothing
    // to check.
    ASSERT_GT(rows.size(), 3000u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const calc::Entry typed = calc::TypedFromStart(row.entry);
        // The ASSERTs end the whole test at the first bad row, while the EXPECTs further down let
        // the remaining rows run.
        ASSERT_EQ(typed.text, row.entry);
        ASSERT_TRUE(calc::IsCompleteEntry(typed.text, typed.counters));
        ASSERT_EQ(calc::PostfixOfEntry(row.entry), row.postfix);
        // Handled before the bits are parsed, because std::stoull throws on "error".
        if (row.bits == "error") {
            EXPECT_THROW_MSG(calc::EvaluatePostfix(row.postfix), calc::EvaluationError, row.result);
            continue;
        }
        // Base 16, as the field is the double's bit pattern: 3ff0000000000000 stands for 1.0.
        const std::uint64_t expected = std::stoull(row.bits, nullptr, 16);
        // An error where the table has a value fails this row only; uncaught, it would end the
        // test and leave later rows unchecked.
        try {
            EXPECT_EQ(Bits(calc::EvaluatePostfix(row.postfix)), expected) << row.entry;
            EXPECT_EQ(calc::ResultOfPostfix(row.postfix, "."), row.result) << row.entry;
        } catch (const calc::EvaluationError& error) {
            ADD_FAILURE() << row.entry << ": " << error.what();
        }
    }
}

// The steps "=" shows end in what "=" shows: the last conversion row's
// output is the postfix text, the last evaluation row the result text or the
// error's message, every row of the table.
TEST(Golden, StepsEndInWhatEqualsShows) {
    const std::vector<Row> rows = ReadTable(CALC_GOLDEN_TABLE);
    ASSERT_GT(rows.size(), 3000u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const calc::EqualsSteps steps = calc::StepsOfEquals(row.entry, ".");
        ASSERT_EQ(steps.ConversionRowCount(), row.entry.size() + 1);
        EXPECT_EQ(steps.ConversionRowAt(steps.ConversionRowCount() - 1).output, row.postfix);
        ASSERT_NE(steps.EvaluationRowCount(), 0u);
        const calc::EqualsSteps::EvaluationRow last =
            steps.EvaluationRowAt(steps.EvaluationRowCount() - 1);
        const bool failed = row.bits == "error";
        EXPECT_EQ(last.kind, failed ? calc::EqualsSteps::EvaluationRow::Kind::kError
                                    : calc::EqualsSteps::EvaluationRow::Kind::kResult)
            << row.entry;
        EXPECT_EQ(last.value, row.result) << row.entry;
    }
}

}  // namespace
