// Raw bytes into the evaluator as a postfix text, and into the result
// formatter as a double: no crash, no undefined behaviour, and only the
// documented messages.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzChecks.h"
#include "engine/Evaluate.h"
#include "engine/EvaluationError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string postfix(reinterpret_cast<const char*>(data), size);
    try {
        fuzz::CheckResultText(calc::EvaluatePostfix(postfix));
    } catch (const calc::EvaluationError& error) {
        fuzz::Check(fuzz::IsDocumentedMessage(error.what()),
                    std::string("a documented message: ") + error.what());
    }

    // The formatter is never given infinities or NaN: the evaluation
    // rejects them first.
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value)) fuzz::CheckResultText(value);
    }
    return 0;
}
