// Property tests against exact arithmetic: where every value is an integer
// below 2^63 (or an exact binary fraction), extended precision makes no
// rounding error, so "=" must give exactly what __int128 arithmetic gives.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "EntryDriver.h"
#include "engine/EqualsCommand.h"
#include "engine/Evaluate.h"

namespace {

__extension__ typedef __int128 Int;  // a GCC and Clang extension
constexpr Int kLimit = Int{1} << 63;

// Random expressions of integers 0-999 with "+", "-", "*" and parentheses,
// evaluated while they are written, with "*" binding tighter and equal
// operators grouping left to right. An expression is dropped when an
// intermediate value reaches 2^63, or when the entry rules could not type it
// (no "(" right after "(", no ")" right after ")", and a "0-" at the start
// would be typed as a leading minus).
class ExpressionMaker {
public:
    explicit ExpressionMaker(std::uint32_t seed) : random_(seed) {}

    std::optional<std::pair<std::string, Int>> Make() {
        text_.clear();
        tooBig_ = false;
        const Int value = Sum(0);
        const bool typeable = text_.find("((") == text_.npos && text_.find("))") == text_.npos &&
                              !text_.starts_with("0-");
        if (tooBig_ || !typeable) return std::nullopt;
        return std::pair{text_, value};
    }

private:
    int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

    // Once a value is too big the expression is dropped; going on with 0
    // keeps the rest of the arithmetic inside __int128.
    Int Checked(Int value) {
        if (value < kLimit && value > -kLimit) return value;
        tooBig_ = true;
        return 0;
    }

    Int Sum(int depth) {
        Int value = Product(depth);
        for (int terms = Pick(0, 4); terms > 0; --terms) {
            const bool plus = Pick(0, 1) == 0;
            text_ += plus ? '+' : '-';
            const Int term = Product(depth);
            value = Checked(plus ? value + term : value - term);
        }
        return value;
    }

    Int Product(int depth) {
        Int value = Factor(depth);
        for (int factors = Pick(0, 3); factors > 0; --factors) {
            text_ += '*';
            value = Checked(value * Factor(depth));
        }
        return value;
    }

    Int Factor(int depth) {
        if (depth < 3 && Pick(0, 3) == 0) {
            text_ += '(';
            const Int value = Sum(depth + 1);
            text_ += ')';
            return value;
        }
        const int number = Pick(0, 999);
        text_ += std::to_string(number);
        return number;
    }

    std::mt19937 random_;
    std::string text_;
    bool tooBig_ = false;
};

std::string Decimal(Int value) {
    if (value < 0) return "-" + Decimal(-value);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

double Equals(const std::string& text) {
    const Entry entry = Typed(text);
    EXPECT_EQ(entry.text, text) << "the entry rules refused part of it";
    EXPECT_TRUE(calc::IsCompleteEntry(entry.text, entry.counters)) << text;
    return calc::EvaluatePostfix(calc::PostfixOfEntry(entry.text));
}

TEST(ExactOracle, IntegerExpressionsMatchInt128) {
    ExpressionMaker maker(20261222);
    int checked = 0;
    while (checked < 20000) {
        const auto made = maker.Make();
        if (!made) continue;
        const auto& [text, exact] = *made;
        // The value is exact in extended precision; "=" then rounds it once
        // to a double, as converting the exact integer does.
        ASSERT_EQ(Equals(text), static_cast<double>(exact))
            << text << " is exactly " << Decimal(exact);
        ++checked;
    }
}

TEST(ExactOracle, ExactQuotients) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> small(1, 999);
    std::uniform_int_distribution<int> shift(0, 40);
    for (int i = 0; i < 5000; ++i) {
        const int a = small(random);
        const int b = small(random);
        const std::string product =
            std::to_string(a) + "*" + std::to_string(b) + "/" + std::to_string(b);
        ASSERT_EQ(Equals(product), a) << product;

        // A multiple of a power of two over a power of two is a binary
        // fraction that extended and double both hold exactly.
        const int k = small(random);
        const int m = shift(random);
        const int j = shift(random);
        const std::string quotient = Decimal(Int{k} << m) + "/" + Decimal(Int{1} << j);
        ASSERT_EQ(Equals(quotient), std::ldexp(static_cast<double>(k), m - j)) << quotient;
    }
}

}  // namespace
