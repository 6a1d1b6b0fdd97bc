// Raw bytes into the evaluator as a postfix text, and into the result
// formatter as a double: no crash, no undefined behaviour, and only the
// documented messages.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckEvaluation(std::string(reinterpret_cast<const char*>(data), size));

    // The formatter is never given infinities or NaN: the evaluation
    // rejects them first.
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value)) fuzz::CheckResultText(value);
    }
    return 0;
}
