// Sums and differences of amounts with two decimals, as a till or a
// household book types them: rounded to two decimals, whether fixed or at
// most, none may show the binary residue of the arithmetic. The expected
// text is the exact sum in whole cents.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/EqualsCommand.h"
#include "engine/ResultDisplay.h"

namespace {

// `cents` as an amount with exactly two decimals ("-12.05", "0.00").
std::string TwoDecimals(std::int64_t cents) {
    const bool negative = cents < 0;
    const std::int64_t size = negative ? -cents : cents;
    std::string fraction = std::to_string(size % 100);
    if (fraction.size() < 2) fraction.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(size / 100) + "." + fraction;
}

// The same amount with trailing zeros and a trailing point dropped.
std::string AtMostTwoDecimals(std::int64_t cents) {
    std::string text = TwoDecimals(cents);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

TEST(AmountResidue, SumsOfAmountsWithTwoDecimalsShowNoResidue) {
    std::mt19937_64 random(20270103);
    std::uniform_int_distribution<std::int64_t> amount(0, 100000000 - 1);  // below 10^6
    std::uniform_int_distribution<int> terms(2, 6);
    std::bernoulli_distribution minus(0.6);
    std::uniform_int_distribution<std::int64_t> small(-99, 99);
    int failures = 0;
    for (int sample = 0; sample < 100000 && failures < 10; ++sample) {
        std::int64_t cents = amount(random);
        std::string entry = TwoDecimals(cents);
        for (int i = terms(random); i > 1; --i) {
            const std::int64_t next = amount(random);
            const bool subtract = minus(random);
            cents += subtract ? -next : next;
            entry += (subtract ? "-" : "+") + TwoDecimals(next);
        }
        // Every other sample ends near zero, where a residue shows most.
        if (sample % 2 == 1) {
            const std::int64_t left = small(random);
            const std::int64_t next = cents - left;
            if (next > -100000000 && next < 100000000) {
                entry += (next >= 0 ? "-" : "+") + TwoDecimals(next >= 0 ? next : -next);
                cents = left;
            }
        }
        const std::string result = calc::ResultOfPostfix(calc::PostfixOfEntry(entry), ".");
        const std::string fixed = calc::RoundResultText(result, 2, ".");
        const std::string atMost = calc::AtMostDecimalsText(result, 2, ".");
        if (fixed != TwoDecimals(cents) || atMost != AtMostTwoDecimals(cents)) {
            ++failures;
            ADD_FAILURE() << entry << " = " << result << " shows " << fixed << " and " << atMost
                          << ", not " << TwoDecimals(cents);
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(AmountResidue, TheExpectedTextsAreExact) {
    // The oracle itself, on the amounts where a residue would hide.
    EXPECT_EQ(TwoDecimals(0), "0.00");
    EXPECT_EQ(TwoDecimals(-5), "-0.05");
    EXPECT_EQ(TwoDecimals(-104), "-1.04");
    EXPECT_EQ(TwoDecimals(99999999), "999999.99");
    EXPECT_EQ(AtMostTwoDecimals(0), "0");
    EXPECT_EQ(AtMostTwoDecimals(-50), "-0.5");
    EXPECT_EQ(AtMostTwoDecimals(200), "2");
}

}  // namespace
