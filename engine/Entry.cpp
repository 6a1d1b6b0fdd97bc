#include "engine/Entry.h"

#include <utility>

#include "engine/Symbols.h"

namespace calc {

EntryChange::EntryChange(Entry* entry, Undo undo) noexcept : entry_(entry), undo_(undo) {
    if (entry_ == nullptr) {
        refused_ = true;
        return;
    }
    counters_ = entry_->counters;
    size_ = entry_->text.size();
    if (size_ != 0) last_ = entry_->text.back();
}

EntryChange::EntryChange(EntryChange&& other) noexcept
    : entry_(std::exchange(other.entry_, nullptr)),
      undo_(other.undo_),
      counters_(other.counters_),
      size_(other.size_),
      last_(other.last_),
      text_(std::move(other.text_)),
      textChanged_(other.textChanged_),
      changedFrom_(other.changedFrom_),
      refused_(other.refused_) {}

EntryChange::~EntryChange() {
    if (entry_ != nullptr) PutBack();
}

void EntryChange::PutBack() noexcept {
    entry_->counters = counters_;
    if (undo_ == Undo::kWhole) {
        entry_->text.swap(text_);
        return;
    }
    // The text kept its buffer, which held the old size: shrinking and
    // appending one character stay inside it.
    entry_->text.resize(size_ == 0 ? 0 : size_ - 1);
    if (size_ != 0) entry_->text += last_;
}

EntryChange EditEntry(Entry& entry, char command) {
    if (command == kClearCommand) {
        // Clear drops the whole text, so the old one is moved aside whole,
        // and the rule itself then clears what is left.
        std::string start = StartText;
        EntryChange change(&entry, EntryChange::Undo::kWhole);
        change.text_ = std::exchange(entry.text, std::move(start));
        EditEntryText(entry.text, command, entry.counters);
        change.textChanged_ = entry.text != change.text_;
        return change;
    }
    // With room for one more character the rules edit in place and cannot
    // fail, so nothing has changed when this throws.
    entry.text.reserve(entry.text.size() + 1);
    EntryChange change(&entry, EntryChange::Undo::kTail);
    const std::size_t size = entry.text.size();
    change.textChanged_ = EditEntryText(entry.text, command, entry.counters);
    change.changedFrom_ = entry.text.size() > size ? size : entry.text.size() - 1;
    return change;
}

EntryPaste EntryChange::Replace(Entry& entry, PasteResult typed, const EntryCounters& counters) {
    if (typed.refusal) return {EntryChange(nullptr, Undo::kWhole), false, typed.refusal};
    EntryChange change(&entry, Undo::kWhole);
    change.text_ = std::exchange(entry.text, std::move(typed.text));
    entry.counters = counters;
    change.textChanged_ = entry.text != change.text_;
    return {std::move(change), typed.calculate, std::nullopt};
}

EntryPaste Paste(Entry& entry, std::u32string_view pasted) {
    EntryCounters counters = entry.counters;
    PasteResult typed = PasteIntoEntry(entry.text, pasted, counters);
    return EntryChange::Replace(entry, std::move(typed), counters);
}

EntryPaste Retype(Entry& entry, std::u32string_view typed) {
    EntryCounters counters;
    PasteResult retyped = PasteIntoEntry(StartText, typed, counters);
    return EntryChange::Replace(entry, std::move(retyped), counters);
}

Entry TypedFromStart(std::string_view keys) {
    Entry entry;
    for (const char key : keys) EditEntryText(entry.text, key, entry.counters);
    return entry;
}

}  // namespace calc
