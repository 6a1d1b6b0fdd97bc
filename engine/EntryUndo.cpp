#include "engine/EntryUndo.h"

#include <algorithm>
#include <new>
#include <utility>

namespace calc {

EntryUndo::EntryUndo(std::size_t limit, std::size_t byteBudget)
    : limit_(std::max<std::size_t>(limit, 1)), byteBudget_(byteBudget) {}

EntryUndo::Step EntryUndo::StepOf(EntryChange& change, const Entry& entry) {
    Step step;
    step.countersBefore = change.counters_;
    step.countersAfter = entry.counters;
    if (change.undo_ == EntryChange::Undo::kTail) {
        // Only the old last character can have gone: everything before it
        // is as it was.
        step.from = change.size_ == 0 ? 0 : change.size_ - 1;
        if (change.size_ != 0) step.before.assign(1, change.last_);
    } else {
        // The old text was moved aside whole; what both share in front is
        // not kept twice.
        const std::string& old = change.text_;
        const auto shared =
            std::mismatch(old.begin(), old.end(), entry.text.begin(), entry.text.end());
        step.from = static_cast<std::size_t>(shared.first - old.begin());
        // The change holds the old text only to put it back; it is kept.
        if (step.from == 0) {
            step.before = std::move(change.text_);
        } else {
            step.before = old.substr(step.from);
        }
    }
    step.after = entry.text.substr(step.from);
    return step;
}

void EntryUndo::Remember(EntryChange& change, const Entry& entry) noexcept {
    if (change.refused_ || change.entry_ != nullptr) return;
    if (!change.textChanged_ && change.counters_ == entry.counters) return;
    try {
        Step step = StepOf(change, entry);
        while (steps_.size() > done_) {
            bytes_ -= BytesOf(steps_.back());
            steps_.pop_back();
        }
        bytes_ += BytesOf(step);
        steps_.push_back(std::move(step));
        done_ = steps_.size();
        while (steps_.size() > limit_ || (bytes_ > byteBudget_ && steps_.size() > 1)) {
            DropOldest();
        }
    } catch (const std::bad_alloc&) {
        Clear();
    }
}

void EntryUndo::Apply(Entry& entry, std::size_t from, const std::string& tail,
                      const EntryCounters& counters) {
    // Room first: once it is there, nothing below can fail.
    entry.text.reserve(from + tail.size());
    entry.text.resize(from);
    entry.text += tail;
    entry.counters = counters;
}

std::optional<std::size_t> EntryUndo::Undo(Entry& entry) {
    if (done_ == 0) return std::nullopt;
    const Step& step = steps_[done_ - 1];
    Apply(entry, step.from, step.before, step.countersBefore);
    --done_;
    return step.from;
}

std::optional<std::size_t> EntryUndo::Redo(Entry& entry) {
    if (done_ == steps_.size()) return std::nullopt;
    const Step& step = steps_[done_];
    Apply(entry, step.from, step.after, step.countersAfter);
    ++done_;
    return step.from;
}

void EntryUndo::DropOldest() {
    bytes_ -= BytesOf(steps_.front());
    steps_.pop_front();
    done_ -= 1;
}

void EntryUndo::Clear() noexcept {
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
}

}  // namespace calc
