#include "history/StretchHash.h"

#include <array>
#include <cstddef>

namespace history {
namespace {

// Odd, so no power of it is 0 modulo 2^64.
constexpr std::uint64_t kBase = 0x100000001b3ULL;

// kBase^7 … kBase^0: eight bytes at once are one step of Horner's rule by
// kBase^8, their own products independent of each other.
constexpr std::array<std::uint64_t, 8> kEightPowers = [] {
    std::array<std::uint64_t, 8> powers{};
    std::uint64_t power = 1;
    for (std::size_t i = powers.size(); i-- > 0;) {
        powers[i] = power;
        power *= kBase;
    }
    return powers;
}();
constexpr std::uint64_t kBaseToTheEighth = kEightPowers[0] * kBase;

// A byte's digit: one more than its value, so zero bytes count too.
std::uint64_t Digit(char c) { return static_cast<unsigned char>(c) + std::uint64_t{1}; }

}  // namespace

void StretchHash::Add(std::string_view bytes) noexcept {
    std::uint64_t value = value_;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t eight = 0;
        for (std::size_t j = 0; j < 8; ++j) eight += Digit(bytes[at + j]) * kEightPowers[j];
        value = value * kBaseToTheEighth + eight;
    }
    for (; at < bytes.size(); ++at) value = value * kBase + Digit(bytes[at]);
    value_ = value;
    length_ += static_cast<std::int64_t>(bytes.size());
}

void StretchHash::Join(const StretchHash& next) noexcept {
    value_ = value_ * Power(next.length_) + next.value_;
    length_ += next.length_;
}

std::uint64_t StretchHash::Power(std::int64_t exponent) noexcept {
    std::uint64_t result = 1;
    std::uint64_t square = kBase;
    for (auto left = static_cast<std::uint64_t>(exponent); left != 0; left >>= 1) {
        if ((left & 1) != 0) result *= square;
        square *= square;
    }
    return result;
}

}  // namespace history
