#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/EntryCounters.h"
#include "engine/EntryRules.h"
#include "engine/Paste.h"

// The entry as one value: the text as typed and the counters that steer the
// next symbol, so neither changes without the other. The window keeps one
// as its module's state and changes it only through the operations below.
namespace calc {

struct EntryPaste;

struct Entry {
    std::string text = StartText;
    EntryCounters counters;

    friend bool operator==(const Entry&, const Entry&) = default;
};

// A change made to an entry and not yet kept. The caller changes the entry,
// shows it, and then calls Keep(): a change that goes out of scope unkept
// (the showing threw) puts the entry's text and counters back exactly as
// they were. Putting back never allocates and never throws. A refused paste
// or retype changed nothing and puts nothing back.
class EntryChange {
public:
    EntryChange(EntryChange&& other) noexcept;
    EntryChange(const EntryChange&) = delete;
    EntryChange& operator=(const EntryChange&) = delete;
    EntryChange& operator=(EntryChange&&) = delete;
    ~EntryChange();

    // Whether the text changed; false when the rules refused the operation,
    // or it left the text as it was (the counters may still have changed).
    bool TextChanged() const { return textChanged_; }
    // Where the text changed: its first `ChangedFrom()` characters are as
    // they were. 0 after a clear, a paste or a retype, which replace the
    // whole text. Only meaningful when TextChanged().
    std::size_t ChangedFrom() const { return changedFrom_; }

    // Makes the change final.
    void Keep() noexcept { entry_ = nullptr; }

private:
    friend class EntryUndo;
    friend EntryChange EditEntry(Entry& entry, char command);
    friend EntryPaste Paste(Entry& entry, std::u32string_view pasted);
    friend EntryPaste Retype(Entry& entry, std::u32string_view typed);

    enum class Undo {
        // The text's size and last character: every command but clear
        // changes only the end of the text, or replaces a one-character text.
        kTail,
        // The whole text, moved aside.
        kWhole,
    };
    // Records what `entry` is now, to put it back; `entry` null: nothing to
    // put back.
    EntryChange(Entry* entry, Undo undo) noexcept;
    // `entry` becomes `typed`'s text with `counters`, unless it was refused.
    static EntryPaste Replace(Entry& entry, PasteResult typed, const EntryCounters& counters);
    void PutBack() noexcept;

    Entry* entry_;
    Undo undo_;
    EntryCounters counters_;
    // kTail: the size and the last character; kWhole: the text.
    std::size_t size_ = 0;
    char last_ = '\0';
    std::string text_;
    bool textChanged_ = false;
    std::size_t changedFrom_ = 0;
    // The rules refused it: it recorded nothing.
    bool refused_ = false;
};

// Applies one entry command (a symbol or command of ApplyEntryCommand) to
// `entry` in place. Returns the change, to be kept once shown; TextChanged()
// is false when the rules refused the command. Constant time: only the end
// of the text changes. Throws std::bad_alloc, with `entry` as it was, when
// the text cannot grow.
[[nodiscard]] EntryChange EditEntry(Entry& entry, char command);

// A paste or a retype: the change to keep once shown, whether to calculate
// now (the text ended in "="), and why it was refused, if it was. A refused
// one changed nothing.
struct EntryPaste {
    EntryChange change;
    bool calculate = false;
    std::optional<PasteRefusal> refusal;
};

// Enters `pasted` after `entry` under PasteIntoEntry's rules: all of it or,
// refused, nothing. Linear in the entry and the paste. Throws std::bad_alloc,
// with `entry` as it was.
[[nodiscard]] EntryPaste Paste(Entry& entry, std::u32string_view pasted);

// Replaces `entry` with what pasting `typed` into the start state gives, so
// the counters are those typing it would leave; refused, `entry` stays as
// it was. Linear in `typed`. Throws std::bad_alloc, with `entry` as it was.
[[nodiscard]] EntryPaste Retype(Entry& entry, std::u32string_view typed);

// The entry that pressing the buttons of `keys` one by one from the start
// state leaves: each character is an entry command, and one that the rules
// refuse, or that is none, changes nothing, as a refused press does. Linear
// in `keys`. Never throws except std::bad_alloc.
[[nodiscard]] Entry TypedFromStart(std::string_view keys);

}  // namespace calc
