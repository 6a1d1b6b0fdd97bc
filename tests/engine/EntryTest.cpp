#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "EntryDriver.h"
#include "engine/Entry.h"
#include "engine/Symbols.h"

namespace {

using Reason = calc::PasteRefusal::Reason;

constexpr char BS = calc::kBackSpaceCommand;
constexpr char C = calc::kClearCommand;

// One operation on an entry, as the window makes it: a press, a paste, or a
// history recall (typed from the start).
struct Operation {
    enum class Kind { kEdit, kPaste, kRetype } kind;
    char command = '\0';
    std::u32string_view text;
};

Operation Edit(char command) { return {Operation::Kind::kEdit, command, {}}; }
Operation PasteOf(std::u32string_view text) { return {Operation::Kind::kPaste, '\0', text}; }
Operation RetypeOf(std::u32string_view text) { return {Operation::Kind::kRetype, '\0', text}; }

// What an operation reports besides the entry it leaves.
struct Outcome {
    bool textChanged = false;
    std::size_t changedFrom = 0;
    bool calculate = false;
    std::optional<calc::PasteRefusal> refusal;
};

// Runs `operation` on `entry`, then `show` (the field taking the text), and
// keeps the change once `show` returns, as the window does.
Outcome Apply(
    calc::Entry& entry, const Operation& operation, const std::function<void()>& show = [] {}) {
    if (operation.kind == Operation::Kind::kEdit) {
        calc::EntryChange change = calc::EditEntry(entry, operation.command);
        show();
        change.Keep();
        return {change.TextChanged(), change.ChangedFrom(), false, std::nullopt};
    }
    calc::EntryPaste paste = operation.kind == Operation::Kind::kPaste
                                 ? calc::Paste(entry, operation.text)
                                 : calc::Retype(entry, operation.text);
    show();
    paste.change.Keep();
    return {paste.change.TextChanged(), paste.change.ChangedFrom(), paste.calculate, paste.refusal};
}

struct Case {
    int line;
    const char* buttons;  // pressed from the start state first
    Operation operation;
    const char* text;
    calc::EntryCounters counters;  // PointFlag, OpenParens, EntryState
    bool textChanged;
    std::size_t changedFrom;
    bool calculate;
    std::optional<calc::PasteRefusal> refusal;
};

const Case kCases[] = {
    // A press: the end of the text changes, the rest stays.
    {__LINE__, "", Edit('5'), "5", {0, 0, 1}, true, 0, false, {}},
    {__LINE__, "1", Edit('+'), "1+", {0, 0, 2}, true, 1, false, {}},
    {__LINE__, "1 2", Edit('.'), "12.", {1, 0, 1}, true, 2, false, {}},
    {__LINE__, "( 5", Edit(')'), "(5)", {0, 0, 1}, true, 2, false, {}},
    {__LINE__, "", Edit('-'), "-", {0, 0, 2}, true, 0, false, {}},
    {__LINE__, "1 2 +", Edit(BS), "12", {0, 0, 1}, true, 1, false, {}},
    {__LINE__, "7", Edit(BS), "0", {0, 0, 0}, true, 0, false, {}},
    // Refused: nothing changes.
    {__LINE__, "5 +", Edit('-'), "5+", {0, 0, 2}, false, 0, false, {}},
    {__LINE__, "1 .", Edit('.'), "1.", {1, 0, 1}, false, 0, false, {}},
    {__LINE__, "( 5 )", Edit('7'), "(5)", {0, 0, 1}, false, 0, false, {}},
    // Clear replaces the whole text and starts the counters afresh.
    {__LINE__, "1 2 3", Edit(C), "0", {0, 0, 0}, true, 0, false, {}},
    {__LINE__, "( 1 . 5", Edit(C), "0", {0, 0, 0}, true, 0, false, {}},
    {__LINE__, "", Edit(C), "0", {0, 0, 0}, false, 0, false, {}},
    // A paste goes on after the entry, all or nothing.
    {__LINE__, "1 +", PasteOf(U"2*3"), "1+2*3", {0, 0, 1}, true, 0, false, {}},
    {__LINE__, "1", PasteOf(U"+(2 =\n"), "1+(2", {0, 1, 1}, true, 0, true, {}},
    {__LINE__, "", PasteOf(U"007"), "7", {0, 0, 1}, true, 0, false, {}},
    {__LINE__, "7", PasteOf(U""), "7", {0, 0, 1}, false, 0, false, {}},
    {__LINE__,
     "1 .",
     PasteOf(U"5.5"),
     "1.",
     {1, 0, 1},
     false,
     0,
     false,
     calc::PasteRefusal{2, U'.', Reason::kRefusedHere}},
    {__LINE__,
     "1",
     PasteOf(U"+2x"),
     "1",
     {0, 0, 1},
     false,
     0,
     false,
     calc::PasteRefusal{3, U'x', Reason::kNotAKey}},
    // A recall replaces the entry with what typing it from the start gives,
    // counters and all.
    {__LINE__, "1 + 2", RetypeOf(U"(1+2)*3"), "(1+2)*3", {0, 0, 1}, true, 0, false, {}},
    {__LINE__, "( ( 5", RetypeOf(U"7.5"), "7.5", {1, 0, 1}, true, 0, false, {}},
    {__LINE__, "1 + 2", RetypeOf(U"1+2"), "1+2", {0, 0, 1}, false, 0, false, {}},
    {__LINE__,
     "1 + 2",
     RetypeOf(U"5)"),
     "1+2",
     {0, 0, 1},
     false,
     0,
     false,
     calc::PasteRefusal{2, U')', Reason::kRefusedHere}},
};

TEST(Entry, EachOperationLeavesTextAndCountersTogether) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        calc::Entry entry = Press(c.buttons);
        const Outcome outcome = Apply(entry, c.operation);
        EXPECT_EQ(entry.text, c.text);
        EXPECT_EQ(entry.counters, c.counters);
        EXPECT_EQ(outcome.textChanged, c.textChanged);
        if (c.textChanged) {
            EXPECT_EQ(outcome.changedFrom, c.changedFrom);
        }
        EXPECT_EQ(outcome.calculate, c.calculate);
        EXPECT_EQ(outcome.refusal, c.refusal);
    }
}

// The window shows the change before it keeps it: when showing throws (the
// field ran out of memory), text and counters are exactly as before.
TEST(Entry, AChangeNotKeptPutsEverythingBack) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        const calc::Entry before = Press(c.buttons);
        calc::Entry entry = before;
        EXPECT_THROW(Apply(entry, c.operation, [] { throw std::runtime_error("the field"); }),
                     std::runtime_error);
        EXPECT_EQ(entry, before);
        // And the entry goes on from there as if nothing had happened.
        Apply(entry, c.operation);
        EXPECT_EQ(entry.text, c.text);
        EXPECT_EQ(entry.counters, c.counters);
    }
}

TEST(Entry, AKeptChangeStaysWhenItsRecordGoes) {
    calc::Entry entry = Press("1 +");
    {
        calc::EntryPaste paste = calc::Paste(entry, U"2");
        calc::EntryChange moved = std::move(paste.change);
        moved.Keep();
    }
    EXPECT_EQ(entry, Typed("1+2"));
}

TEST(Entry, TypedFromTheStartIgnoresWhatTheRulesRefuse) {
    struct TypedCase {
        int line;
        std::string keys;
        const char* text;
        calc::EntryCounters counters;
    };
    const TypedCase cases[] = {
        {__LINE__, "", "0", {0, 0, 0}},
        {__LINE__, "005", "5", {0, 0, 1}},
        {__LINE__, "(5)7", "(5)", {0, 0, 1}},
        {__LINE__, "1.5.", "1.5", {1, 0, 1}},
        {__LINE__, "1+(2*(3", "1+(2*(3", {0, 2, 1}},
        {__LINE__, std::string("12") + BS + "+", "1+", {0, 0, 2}},
        {__LINE__, "1+x=2", "1+2", {0, 0, 1}},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.line);
        const calc::Entry entry = calc::TypedFromStart(c.keys);
        EXPECT_EQ(entry.text, c.text);
        EXPECT_EQ(entry.counters, c.counters);
    }
}

}  // namespace
