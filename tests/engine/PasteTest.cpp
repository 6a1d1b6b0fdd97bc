/*
 * Pastes text into an entry and checks that it goes in as if typed or is refused as a whole.
 * PasteIntoEntry returns the new text, a request to calculate and an optional refusal, and updates
 * the counters passed to it. The table test compares all of these, with Typed supplying the
 * counters expected after a success. Further tests cover a very long paste, an empty entry and the
 * mapping from pasted characters to keys.
 */
#include <gtest/gtest.h>

#include "EntryDriver.h"
#include "engine/KeyCharacters.h"
#include "engine/Paste.h"

namespace {

using Reason = calc::PasteRefusal::Reason;
// No refusal: the paste went in.
constexpr std::size_t kEntered = 0;

// Pastes into the entry a button sequence left, checking the entry after it,
// whether "=" was asked for, and the refusal: where it stopped (kEntered when
// it went in), at which character and why.
struct Case {
    // Line of the row, shown when a check in the loop fails.
    int line;
    const char* buttons;  // pressed before the paste
    const char32_t* pasted;
    const char* text;
    // True when the paste ends in "=", with spaces and line ends around it ignored.
    bool calculate;
    // Counted from 1 in the pasted text, which leaves 0 free to mean that nothing was refused.
    std::size_t refusedAt = kEntered;
    char32_t character = 0;
    // Read only when refusedAt is set; rows that go in leave the default.
    Reason reason = Reason::kNotAKey;
};

// Positions count skipped spaces too: in "1 2 ５ｅ" the refused letter is the 6th character, and it
// is reported as pasted, in full width. The refusal also tells a character that is no key from a
// key that the entry rules reject there, such as the second point in "1.2.3".
TEST(PasteIntoEntry, EntersAsTypedOrRefusesAsAWhole) {
    const Case cases[] = {
        {__LINE__, "", U"(1+2)*3", "(1+2)*3", false},
        {__LINE__, "", U" 1 +\t2\r\n=\u3000", "1+2", true},
        {__LINE__, "", U"12\u00A0345", "12345", false},
        {__LINE__, "5 +", U"3", "5+3", false},
        {__LINE__, "", U"=", "0", true},
        {__LINE__, "", U"   ", "0", false},
        {__LINE__, "", U"007", "7", false},
        {__LINE__, "", U"5+00", "5+0", false},
        {__LINE__, "", U"-5", "-5", false},
        {__LINE__, "", U"（１＋２）×３＝", "(1+2)*3", true},
        {__LINE__, "", U"８÷２−１．５＾２", "8/2-1.5^2", false},
        {__LINE__, "7", U"3e5", "7", false, 2, U'e', Reason::kNotAKey},
        {__LINE__, "", U"1.2.3", "0", false, 4, U'.', Reason::kRefusedHere},
        {__LINE__, "", U"(5)7", "0", false, 4, U'7', Reason::kRefusedHere},
        {__LINE__, "", U"(5)0", "0", false, 4, U'0', Reason::kRefusedHere},
        {__LINE__, "", U"5)", "0", false, 2, U')', Reason::kRefusedHere},
        {__LINE__, "", U"5+-3", "0", false, 3, U'-', Reason::kRefusedHere},
        {__LINE__, "", U"1=2", "0", false, 2, U'=', Reason::kEqualsBeforeTheEnd},
        {__LINE__, "", U"1==", "0", false, 2, U'=', Reason::kEqualsBeforeTheEnd},
        {__LINE__, "", U"C5", "0", false, 1, U'C', Reason::kNotAKey},
        {__LINE__, "", U"1,5", "0", false, 2, U',', Reason::kNotAKey},
        {__LINE__, "", U"50%", "0", false, 3, U'%', Reason::kNotAKey},
        {__LINE__, "", U"1\b", "0", false, 2, U'\b', Reason::kNotAKey},
        {__LINE__, "", U"1 2 ５ｅ", "0", false, 6, U'ｅ', Reason::kNotAKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Entry entry = Press(c.buttons);
        // Copied first because the call below may change entry.counters.
        const calc::EntryCounters before = entry.counters;
        const calc::PasteResult result = calc::PasteIntoEntry(entry.text, c.pasted, entry.counters);
        // Holds for refused rows as well, where the expected text is the entry from before the
        // paste: "7" stays "7" after "3e5".
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.calculate, c.calculate);
        if (c.refusedAt != kEntered) {
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(result.refusal, (calc::PasteRefusal{c.refusedAt, c.character, c.reason}));
            EXPECT_EQ(entry.counters, before) << "a refused paste keeps the counters";
        } else {
            EXPECT_EQ(result.refusal, std::nullopt);
            EXPECT_EQ(entry.counters, Typed(c.text).counters)
                << "the counters are those of typing the text";
        }
    }
}

// The first "1" and 500000 times "+1" make 1 + 2*500000 = 1000001 characters. The counters end as
// no point, nothing open and a number in progress.
TEST(PasteIntoEntry, AMillionSymbolsInOnePass) {
    std::u32string pasted = U"1";
    for (int i = 0; i < 500000; ++i) pasted += U"+1";
    calc::EntryCounters counters;
    const calc::PasteResult result = calc::PasteIntoEntry(calc::StartText, pasted, counters);
    ASSERT_EQ(result.refusal, std::nullopt);
    EXPECT_EQ(result.text.size(), 1000001u);
    EXPECT_EQ(counters, (calc::EntryCounters{0, 0, 1}));
}

// An empty entry is never shown, but the engine takes one without tripping
// over its missing last character: it counts as the start text.
TEST(PasteIntoEntry, AnEmptyEntryCountsAsTheStartText) {
    for (const char32_t* pasted : {U"0", U"5", U"(", U"-5", U")", U".", U"+", U"x"}) {
        // Turns each char32_t into a char, which loses nothing because the list is plain ASCII.
        SCOPED_TRACE(std::string(pasted, pasted + std::char_traits<char32_t>::length(pasted)));
        calc::EntryCounters fromEmpty;
        calc::EntryCounters fromStart;
        const calc::PasteResult empty = calc::PasteIntoEntry("", pasted, fromEmpty);
        const calc::PasteResult start = calc::PasteIntoEntry(calc::StartText, pasted, fromStart);
        EXPECT_EQ(empty.refusal, start.refusal);
        // Texts are compared only after a success, since a refused paste keeps the entry it was
        // given and the two began as "" and "0".
        if (!start.refusal) {
            EXPECT_EQ(empty.text, start.text);
        }
        // Checked after a refusal too, when both sets of counters must be untouched.
        EXPECT_EQ(fromEmpty, fromStart);
    }
}

// '\0' stands for no key. Having a key here does not mean a paste accepts it: '\b' maps to itself,
// yet the table above refuses "1\b".
TEST(KeyOfCharacter, FullWidthAndSignsAreTheirKeys) {
    const std::pair<char32_t, char> keys[] = {
        {U'０', '0'},  {U'９', '9'}, {U'＋', '+'},  {U'－', '-'},  {U'＊', '*'},  {U'／', '/'},
        {U'＾', '^'},  {U'（', '('}, {U'）', ')'},  {U'．', '.'},  {U'＝', '='},  {U'×', '*'},
        {U'÷', '/'},   {U'−', '-'},  {U'c', 'c'},   {U'\b', '\b'}, {U'ｃ', '\0'}, {U'Ｃ', '\0'},
        {U'，', '\0'}, {U'é', '\0'}, {U'計', '\0'},
    };
    for (const auto& [character, key] : keys) {
        // Printed as a number because a char32_t cannot be streamed as a character in C++20.
        EXPECT_EQ(calc::KeyOfCharacter(character), key) << static_cast<unsigned>(character);
    }
}

}  // namespace
