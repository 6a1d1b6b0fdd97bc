#pragma once

#include <cstdint>
#include <string_view>

namespace history {

// A fingerprint of a stretch of a file's bytes that joins the fingerprint of
// the stretch right after it, so parts read apart (on threads, or appended
// later) add up to the fingerprint of the whole. A polynomial hash modulo
// 2^64: it tells an edit from the bytes read with near certainty, but is no
// defence against bytes chosen to collide.
class StretchHash {
public:
    // Adds `bytes` at the end of the stretch. Never throws.
    void Add(std::string_view bytes) noexcept;

    // Adds a line: `text` and the "\n" that ends it. Never throws.
    void AddLine(std::string_view text) noexcept {
        Add(text);
        Add("\n");
    }

    // Adds the stretch `next` fingerprints at the end of this one. Never
    // throws.
    void Join(const StretchHash& next) noexcept;

    std::int64_t length() const { return length_; }
    friend bool operator==(const StretchHash&, const StretchHash&) = default;

private:
    // The base to the power `exponent`, modulo 2^64.
    static std::uint64_t Power(std::int64_t exponent) noexcept;

    std::uint64_t value_ = 0;
    std::int64_t length_ = 0;
};

}  // namespace history
