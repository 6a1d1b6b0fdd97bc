/*
 * Drives an entry and its undo record together through keys, pastes and recalls, and checks the
 * text, the three counters and the numbers of undo and redo steps after each action. A change is
 * made on the entry first, then kept, then handed to the undo record, which later puts text and
 * counters back or forward on that same entry. The fixture holds one entry and one record for a
 * whole test, so each row of a table starts from the state the row before it left. Further tests
 * cover the limits on steps and bytes, and the position an undo or redo returns.
 */
#include "engine/EntryUndo.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Entry.h"
#include "engine/Symbols.h"

namespace {

// One step of a sequence: "undo", "redo", "paste:TEXT", "recall:TEXT", or
// one entry command ("C" clears, "BS" is BackSpace, any other character is
// pressed), then the entry and the counts of changes to undo and redo.
struct Step {
    int line;
    std::string action;
    const char* text;
    // As the tables show, pointFlag is 1 while the number at the end has a point, and entryState
    // is 0 on a lone zero, 2 after an operator or "(", and 1 after other digits, a point or ")".
    int pointFlag, openParens, entryState;
    std::size_t undo, redo;
};

class EntryUndoTest : public testing::Test {
protected:
    // Any action that isn't one of the named words or prefixes is taken as a single key, and only
    // its first character counts.
    void Do(const std::string& action) {
        if (action == "undo") {
            undo.Undo(entry);
        } else if (action == "redo") {
            undo.Redo(entry);
        } else if (action.rfind("paste:", 0) == 0 || action.rfind("recall:", 0) == 0) {
            const std::string text = action.substr(action.find(':') + 1);
            // Each char is widened by itself, which is right for the ASCII texts used here but
            // would split a multi-byte character.
            const std::u32string typed(text.begin(), text.end());
            calc::EntryPaste paste =
                action[0] == 'p' ? calc::Paste(entry, typed) : calc::Retype(entry, typed);
            // Keep has to come before the paste goes out of scope, because a change that was not
            // kept is put back.
            paste.change.Keep();
            // Refused and unchanged actions are passed to Remember too, so the tables also check
            // that it adds no step for them and leaves the redo steps alone.
            undo.Remember(paste.change, entry);
        } else {
            const char command = action == "BS" ? calc::kBackSpaceCommand : action[0];
            calc::EntryChange change = calc::EditEntry(entry, command);
            change.Keep();
            undo.Remember(change, entry);
        }
    }

    // The checks do not stop at a failure, so one wrong step can make the steps after it fail as
    // well; the first traced line is the one to look at.
    void Run(std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.line);
            Do(step.action);
            EXPECT_EQ(entry.text, step.text);
            EXPECT_EQ(entry.counters.PointFlag, step.pointFlag);
            EXPECT_EQ(entry.counters.OpenParens, step.openParens);
            EXPECT_EQ(entry.counters.EntryState, step.entryState);
            EXPECT_EQ(undo.UndoSteps(), step.undo);
            EXPECT_EQ(undo.RedoSteps(), step.redo);
        }
    }

    calc::Entry entry;
    calc::EntryUndo undo;
};

// The "+" after "(5." sets the point flag back to 0, so undoing it must restore 1 along with the
// text. BackSpace is a change of its own and not an undo: four of them take the undo count from 4
// to 8.
TEST_F(EntryUndoTest, KeysAreUndoneAndRedoneWithTheirCounters) {
    Run({
        {__LINE__, "undo", "0", 0, 0, 0, 0, 0},
        {__LINE__, "(", "(", 0, 1, 2, 1, 0},
        {__LINE__, "5", "(5", 0, 1, 1, 2, 0},
        {__LINE__, ".", "(5.", 1, 1, 1, 3, 0},
        {__LINE__, "+", "(5.+", 0, 1, 2, 4, 0},
        {__LINE__, "undo", "(5.", 1, 1, 1, 3, 1},
        {__LINE__, "undo", "(5", 0, 1, 1, 2, 2},
        {__LINE__, "redo", "(5.", 1, 1, 1, 3, 1},
        // A new change drops what was undone.
        {__LINE__, "7", "(5.7", 1, 1, 1, 4, 0},
        {__LINE__, "redo", "(5.7", 1, 1, 1, 4, 0},
        // A refused key is no change.
        {__LINE__, ".", "(5.7", 1, 1, 1, 4, 0},
        // Clear drops the whole text and the counters; undo puts both back.
        {__LINE__, "C", "0", 0, 0, 0, 5, 0},
        {__LINE__, "undo", "(5.7", 1, 1, 1, 4, 1},
        {__LINE__, "redo", "0", 0, 0, 0, 5, 0},
        {__LINE__, "undo", "(5.7", 1, 1, 1, 4, 1},
        {__LINE__, "BS", "(5.", 1, 1, 1, 5, 0},
        {__LINE__, "BS", "(5", 0, 1, 1, 6, 0},
        {__LINE__, "BS", "(", 0, 1, 2, 7, 0},
        {__LINE__, "BS", "0", 0, 0, 0, 8, 0},
        {__LINE__, "undo", "(", 0, 1, 2, 7, 1},
        {__LINE__, "undo", "(5", 0, 1, 1, 6, 2},
        {__LINE__, "undo", "(5.", 1, 1, 1, 5, 3},
        {__LINE__, "undo", "(5.7", 1, 1, 1, 4, 4},
        {__LINE__, "undo", "(5.", 1, 1, 1, 3, 5},
        {__LINE__, "undo", "(5", 0, 1, 1, 2, 6},
        {__LINE__, "undo", "(", 0, 1, 2, 1, 7},
        {__LINE__, "undo", "0", 0, 0, 0, 0, 8},
        {__LINE__, "undo", "0", 0, 0, 0, 0, 8},
        {__LINE__, "redo", "(", 0, 1, 2, 1, 7},
    });
}

// Text alone would not show a counter left wrong by undo; the next key does, since the counters
// decide whether it is taken. After undoing the 7 in "5+07" the state is 0 again, and a second
// zero is refused.
TEST_F(EntryUndoTest, TheNextKeyObeysTheCountersPutBack) {
    Run({
        {__LINE__, "5", "5", 0, 0, 1, 1, 0},
        {__LINE__, "+", "5+", 0, 0, 2, 2, 0},
        {__LINE__, "0", "5+0", 0, 0, 0, 3, 0},
        {__LINE__, "0", "5+0", 0, 0, 0, 3, 0},
        {__LINE__, "7", "5+07", 0, 0, 1, 4, 0},
        // Back behind the lone zero, a second one is still refused...
        {__LINE__, "undo", "5+0", 0, 0, 0, 3, 1},
        {__LINE__, "0", "5+0", 0, 0, 0, 3, 1},
        // ... and behind the operator a zero is taken again.
        {__LINE__, "undo", "5+", 0, 0, 2, 2, 2},
        {__LINE__, "0", "5+0", 0, 0, 0, 3, 0},
        {__LINE__, "undo", "5+", 0, 0, 2, 2, 1},
        {__LINE__, ".", "5+.", 1, 0, 1, 3, 0},
        {__LINE__, ".", "5+.", 1, 0, 1, 3, 0},
        {__LINE__, "undo", "5+", 0, 0, 2, 2, 1},
        {__LINE__, ".", "5+.", 1, 0, 1, 3, 0},
        {__LINE__, "1", "5+.1", 1, 0, 1, 4, 0},
        {__LINE__, "+", "5+.1+", 0, 0, 2, 5, 0},
        {__LINE__, "BS", "5+.1", 1, 0, 1, 6, 0},
        {__LINE__, "undo", "5+.1+", 0, 0, 2, 5, 1},
        {__LINE__, "redo", "5+.1", 1, 0, 1, 6, 0},
    });
}

// A paste of several characters is undone in one step. Recalling the text already shown changes
// nothing, so the undo count stays at 2.
TEST_F(EntryUndoTest, PastesAndRecallsAreOneChangeEach) {
    Run({
        {__LINE__, "paste:12+3", "12+3", 0, 0, 1, 1, 0},
        {__LINE__, "paste:*(4", "12+3*(4", 0, 1, 1, 2, 0},
        {__LINE__, "undo", "12+3", 0, 0, 1, 1, 1},
        // A refused paste changes nothing, not even what can be redone.
        {__LINE__, "paste:x", "12+3", 0, 0, 1, 1, 1},
        {__LINE__, "undo", "0", 0, 0, 0, 0, 2},
        {__LINE__, "redo", "12+3", 0, 0, 1, 1, 1},
        {__LINE__, "recall:(1+2.5)", "(1+2.5)", 0, 0, 1, 2, 0},
        {__LINE__, "undo", "12+3", 0, 0, 1, 1, 1},
        {__LINE__, "redo", "(1+2.5)", 0, 0, 1, 2, 0},
        {__LINE__, "recall:(1+2.5)", "(1+2.5)", 0, 0, 1, 2, 0},
        {__LINE__, "C", "0", 0, 0, 0, 3, 0},
        {__LINE__, "undo", "(1+2.5)", 0, 0, 1, 2, 1},
    });
}

TEST_F(EntryUndoTest, TheLastHundredChangesAreKept) {
    // The first "1" replaces the starting "0" and the others are appended, giving 150 ones from
    // 150 changes. The oldest 50 changes fall out, so undoing stops at 50 ones and not at "0".
    for (int i = 0; i < 150; ++i) Do("1");
    EXPECT_EQ(undo.UndoSteps(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(undo.Undo(entry).has_value());
    EXPECT_EQ(entry.text, std::string(50, '1'));
    EXPECT_FALSE(undo.Undo(entry).has_value());
    EXPECT_EQ(entry.text, std::string(50, '1'));
    EXPECT_EQ(undo.RedoSteps(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(undo.Redo(entry).has_value());
    EXPECT_EQ(entry.text, std::string(150, '1'));
    EXPECT_FALSE(undo.Redo(entry).has_value());
}

TEST(EntryUndo, LongTextsGiveWayToTheBudgetButTheNewestChangeStays) {
    calc::Entry entry;
    // At most 100 changes and 1000 bytes. The third paste would bring the kept bytes to 401 + 400
    // + 400 = 1201, so the first is dropped and 800 remain.
    calc::EntryUndo undo(100, 1000);
    const auto paste = [&](std::size_t ones) {
        const std::u32string typed(ones, U'1');
        calc::EntryPaste pasted = calc::Paste(entry, typed);
        pasted.change.Keep();
        undo.Remember(pasted.change, entry);
    };
    paste(400);  // "0" becomes 400 ones: 401 bytes kept
    paste(400);  // 400 more, after the 400 kept: 400 bytes
    EXPECT_EQ(undo.UndoSteps(), 2u);
    paste(400);  // 400 more: over the budget, the oldest goes
    EXPECT_EQ(undo.UndoSteps(), 2u);
    EXPECT_TRUE(undo.Undo(entry).has_value());
    EXPECT_TRUE(undo.Undo(entry).has_value());
    // The change from "0" to the first 400 ones is the one that was dropped, so two undos end at
    // 400 ones.
    EXPECT_EQ(entry.text, std::string(400, '1'));
    EXPECT_FALSE(undo.Undo(entry).has_value());
    // A change larger than the whole budget is still undone.
    paste(5000);
    // Clearing replaces 5400 ones, far more than the 1000 bytes allowed. The older changes go, but
    // this newest one stays, which leaves exactly one step.
    calc::EntryChange clear = calc::EditEntry(entry, 'C');
    clear.Keep();
    undo.Remember(clear, entry);
    EXPECT_EQ(undo.UndoSteps(), 1u);
    EXPECT_TRUE(undo.Undo(entry).has_value());
    EXPECT_EQ(entry.text, std::string(5400, '1'));
}

TEST_F(EntryUndoTest, UndoSaysWhereTheTextChanged) {
    Do("paste:123");
    Do("4");
    Do("C");
    // The field rewrites only what follows the place returned.
    EXPECT_EQ(undo.Undo(entry), 0u);
    // Undo and redo of the same key report the same place. The comparison also fails on an empty
    // optional, so it proves that a step was taken.
    EXPECT_EQ(undo.Undo(entry), 2u);
    EXPECT_EQ(entry.text, "123");
    EXPECT_EQ(undo.Redo(entry), 2u);
}

}  // namespace
