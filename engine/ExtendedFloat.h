#pragma once

#include <limits>

// The calculator promises 80-bit extended arithmetic; a long double with a
// shorter significand (MSVC, AArch64 doubles) would silently lose digits.
static_assert(std::numeric_limits<long double>::digits >= 64,
              "this calculator needs a long double with at least a 64-bit significand "
              "(x87 extended precision, e.g. GCC or Clang on x86-64)");

namespace calc {
using Extended = long double;
}  // namespace calc
