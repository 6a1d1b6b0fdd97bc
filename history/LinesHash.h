#pragma once

#include <cstdint>
#include <string_view>

namespace history {

// A fingerprint of a run of a file's lines that joins the fingerprint of
// the lines right after it, so runs read apart (in parts on threads, or
// appended later) add up to the fingerprint of the whole: each line's own
// hash, its bytes taken eight at a time, as a digit of a polynomial modulo
// 2^64. It tells an edit, a line moved or one added with near certainty,
// but is no defence against lines chosen to collide.
class LinesHash {
public:
    // Adds a line at the end: `text`, without the "\n" that ends it. Never
    // throws.
    void AddLine(std::string_view text) noexcept;

    // Adds the lines `next` fingerprints at the end of these. Never throws.
    void Join(const LinesHash& next) noexcept;

    std::int64_t lines() const { return lines_; }
    friend bool operator==(const LinesHash&, const LinesHash&) = default;

private:
    std::uint64_t value_ = 0;
    std::int64_t lines_ = 0;
};

}  // namespace history
