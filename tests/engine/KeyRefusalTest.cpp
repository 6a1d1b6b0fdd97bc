/*
 * Checks when a key is reported as refused and what the report says. A table fixes the symbol, the
 * character before it and the reason for chosen entries. A sweep of entries and symbols then
 * compares the presence of a report with what EditEntry really does to the text. Both build the
 * entry by typing keys from the start state, so its counters belong to its text.
 */
#include "engine/KeyRefusal.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Entry.h"

namespace {

using Reason = calc::KeyRefusal::Reason;

TEST(WhyKeyRefused, NamesTheSymbolAndWhatStopsIt) {
    struct Case {
        int line;
        const char* typed;  // keys from the start state
        char symbol;
        // When false, the loop moves on before it compares the after and reason columns, so their
        // values in such rows mean nothing.
        bool refused;
        char after;
        // Open parentheses decide between two reasons for ")": after "(5)" none is open, so there
        // is nothing to close, while after "(5+(5)" one still is, and the ")" just typed is what
        // stops it.
        Reason reason;
    };
    const Case cases[] = {
        {__LINE__, "5*", '-', true, '*', Reason::kAfter},
        {__LINE__, "5+", '-', true, '+', Reason::kAfter},
        {__LINE__, "5.", '-', true, '.', Reason::kAfter},
        {__LINE__, "(5)", '7', true, ')', Reason::kAfter},
        {__LINE__, "(5)", '0', true, ')', Reason::kAfter},
        {__LINE__, "(5)", '.', true, ')', Reason::kAfter},
        {__LINE__, "(5)", ')', true, ')', Reason::kNothingToClose},
        {__LINE__, "(5+(5)", ')', true, ')', Reason::kAfter},
        {__LINE__, "5", '(', true, '5', Reason::kAfter},
        {__LINE__, "5.", '(', true, '.', Reason::kAfter},
        {__LINE__, "1.5", '.', true, '5', Reason::kSecondPoint},
        {__LINE__, "0", ')', true, '0', Reason::kNothingToClose},
        {__LINE__, "(5+", ')', true, '+', Reason::kAfter},
        // Taken, or ignored as a leading zero: nothing to explain.
        {__LINE__, "0", '0', false, 0, Reason::kAfter},
        {__LINE__, "5+0", '0', false, 0, Reason::kAfter},
        {__LINE__, "0", '-', false, 0, Reason::kAfter},
        {__LINE__, "5+", '*', false, 0, Reason::kAfter},
        {__LINE__, "(5", ')', false, 0, Reason::kAfter},
        {__LINE__, "5+", '(', false, 0, Reason::kAfter},
        {__LINE__, "5", 'C', false, 0, Reason::kAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<calc::KeyRefusal> why =
            calc::WhyKeyRefused(calc::TypedFromStart(c.typed), c.symbol);
        ASSERT_EQ(why.has_value(), c.refused);
        if (!why) continue;
        EXPECT_EQ(why->symbol, c.symbol);
        EXPECT_EQ(why->after, c.after);
        EXPECT_EQ(why->reason, c.reason);
    }
}

TEST(WhyKeyRefused, ExplainsExactlyTheKeysTheRulesRefuse) {
    // Over entries of every kind of ending, a key is explained if and only
    // if it changes nothing, a leading zero apart.
    const char* entries[] = {"0",   "5",      "5+", "5*",  "5.",   "1.5", "(",  "(5",
                             "(5)", "(5+(5)", "-",  "5+0", "5+00", "0.",  "5^", "(5.5)"};
    for (const char* typed : entries) {
        for (const char symbol : std::string("0123456789.+-*/^()")) {
            SCOPED_TRACE(std::string(typed) + " then " + symbol);
            // Typed anew for each symbol, so that no edit carries over to the next one.
            calc::Entry entry = calc::TypedFromStart(typed);
            const bool explained = calc::WhyKeyRefused(entry, symbol).has_value();
            // Copied before the edit, because a zero counts as ignored by the state it met.
            const calc::EntryCounters zeroState = entry.counters;
            calc::EntryChange change = calc::EditEntry(entry, symbol);
            change.Keep();
            // The state tells two unchanged texts apart: "0" after "5+0" is ignored without a
            // report, but "0" after "(5)" is refused and must be explained.
            const bool ignoredZero =
                symbol == '0' && zeroState.EntryState == 0 && !change.TextChanged();
            EXPECT_EQ(explained, !change.TextChanged() && !ignoredZero);
        }
    }
}

}  // namespace
