#include "history/LinesHash.h"

#include <cstring>

namespace history {
namespace {

// Odd, so no power of it is 0 modulo 2^64.
constexpr std::uint64_t kBase = 0x100000001b3ULL;
constexpr std::uint64_t kMix = 0x9e3779b97f4a7c15ULL;

// Spreads every bit of `word` over the whole result.
std::uint64_t Mixed(std::uint64_t word) {
    word ^= word >> 32;
    word *= kMix;
    return word ^ (word >> 29);
}

// A line's own hash: its length and its bytes eight at a time, each word a
// digit of a polynomial in kMix, mixed once at the end.
std::uint64_t HashOf(std::string_view text) {
    std::uint64_t hash = text.size();
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        hash = (hash + word) * kMix;
    }
    if (at < text.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, text.size() - at);
        hash = (hash + word) * kMix;
    }
    return Mixed(hash);
}

// kBase to the power `exponent`, modulo 2^64.
std::uint64_t Power(std::int64_t exponent) {
    std::uint64_t result = 1;
    std::uint64_t square = kBase;
    for (auto left = static_cast<std::uint64_t>(exponent); left != 0; left >>= 1) {
        if ((left & 1) != 0) result *= square;
        square *= square;
    }
    return result;
}

}  // namespace

void LinesHash::AddLine(std::string_view text) noexcept {
    value_ = value_ * kBase + HashOf(text);
    ++lines_;
}

void LinesHash::Join(const LinesHash& next) noexcept {
    value_ = value_ * Power(next.lines_) + next.value_;
    lines_ += next.lines_;
}

}  // namespace history
