#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace history {

// Where each line of a file starts, in increasing order, at four bytes a
// line: the low 32 bits of each start, and the rows from which the high bits
// count one more (none below 4 GiB).
class LineIndex {
public:
    std::size_t size() const { return low_.size(); }
    void reserve(std::size_t lines) { low_.reserve(lines); }

    // `start` is above every start before it. Never throws except
    // std::bad_alloc.
    void push_back(std::int64_t start) {
        const auto high = static_cast<std::size_t>(static_cast<std::uint64_t>(start) >> 32);
        while (carries_.size() < high) carries_.push_back(low_.size());
        low_.push_back(static_cast<std::uint32_t>(start));
    }

    // Appends every start of `later`, all above this one's. Never throws
    // except std::bad_alloc.
    void append(const LineIndex& later) {
        // A stretch at a time: the rows of `later` below its next carry share
        // their high bits.
        std::size_t row = 0;
        for (auto carry = later.carries_.begin(); row < later.size();) {
            carry = std::upper_bound(carry, later.carries_.end(), row);
            const std::size_t end = carry == later.carries_.end() ? later.size() : *carry;
            const auto high = static_cast<std::size_t>(carry - later.carries_.begin());
            while (carries_.size() < high) carries_.push_back(low_.size());
            low_.insert(low_.end(), later.low_.begin() + static_cast<std::ptrdiff_t>(row),
                        later.low_.begin() + static_cast<std::ptrdiff_t>(end));
            row = end;
        }
    }

    // Keeps the first `lines` (<= size()). Never throws.
    void truncate(std::size_t lines) {
        low_.resize(lines);
        carries_.erase(std::lower_bound(carries_.begin(), carries_.end(), lines), carries_.end());
    }

    std::int64_t operator[](std::size_t row) const {
        const auto high = static_cast<std::uint64_t>(
            std::upper_bound(carries_.begin(), carries_.end(), row) - carries_.begin());
        return static_cast<std::int64_t>((high << 32) | low_[row]);
    }

private:
    std::vector<std::uint32_t> low_;
    std::vector<std::size_t> carries_;
};

}  // namespace history
