#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "engine/Entry.h"

namespace calc {

// The last changes made to one entry, its text and its counters together,
// to be undone and redone. Each change keeps only the end of the text it
// replaced and the end it wrote, so a key press costs a few characters
// however long the entry is.
class EntryUndo {
public:
    // The number of changes kept when none is given, and the bytes of text
    // they may hold: an entry of millions of symbols cleared a hundred times
    // must not hold a hundred copies.
    static constexpr std::size_t kDefaultLimit = 100;
    static constexpr std::size_t kDefaultByteBudget = std::size_t{64} << 20;

    // Keeps the last `limit` changes (at least one), fewer when their texts
    // hold more than `byteBudget` bytes; the newest change is always kept.
    explicit EntryUndo(std::size_t limit = kDefaultLimit,
                       std::size_t byteBudget = kDefaultByteBudget);

    // Remembers `change`, already kept and made to `entry`, which is now as
    // the change left it, as the newest change to undo (taking the old text
    // the change holds); the changes undone before it can no longer be
    // redone. A refused change, or one that left
    // the text and counters as they were, is not remembered. Never throws:
    // when memory runs out every change is forgotten, so that no undo can
    // put back a text that no longer fits the entry.
    void Remember(EntryChange& change, const Entry& entry) noexcept;

    // Puts `entry` back as it was before the newest change not undone, its
    // counters too. Returns where its text changed (its first characters
    // up to there are as they were), or nothing when there is no change to
    // undo. Throws std::bad_alloc, with `entry` and the changes as they were.
    std::optional<std::size_t> Undo(Entry& entry);
    // Makes the oldest undone change again, as Undo does the reverse.
    std::optional<std::size_t> Redo(Entry& entry);

    std::size_t UndoSteps() const { return done_; }
    std::size_t RedoSteps() const { return steps_.size() - done_; }

    // Forgets every change.
    void Clear() noexcept;

private:
    // One change: the text kept its first `from` characters and had
    // `before` after them, then `after`.
    struct Step {
        std::size_t from = 0;
        std::string before;
        std::string after;
        EntryCounters countersBefore;
        EntryCounters countersAfter;
    };
    static Step StepOf(EntryChange& change, const Entry& entry);
    static void Apply(Entry& entry, std::size_t from, const std::string& tail,
                      const EntryCounters& counters);

    static std::size_t BytesOf(const Step& step) { return step.before.size() + step.after.size(); }
    void DropOldest();

    std::size_t limit_;
    std::size_t byteBudget_;
    // What the steps' texts hold.
    std::size_t bytes_ = 0;
    std::deque<Step> steps_;
    // The first `done_` steps can be undone, the rest redone.
    std::size_t done_ = 0;
};

}  // namespace calc
