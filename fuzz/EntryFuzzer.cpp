// Presses the 21 buttons in the order a byte stream says, checking after
// every press what the entry rules promise, and at every "=" what the
// calculation promises.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzChecks.h"
#include "engine/EntryRules.h"
#include "engine/EqualsCommand.h"
#include "engine/Evaluate.h"
#include "engine/EvaluationError.h"
#include "engine/Symbols.h"

namespace {

// The 21 buttons, "=" last.
const std::string kButtons = std::string(calc::kDigits) + "." + std::string(calc::kOperators) +
                             "()" + calc::kClearCommand + calc::kBackSpaceCommand + "=";

void CheckEntry(const std::string& text, const calc::EntryCounters& counters) {
    fuzz::Check(!text.empty(), "the entry is never empty");
    int open = 0;
    for (const char c : text) {
        fuzz::Check(calc::IsNumberChar(c) || calc::IsOperator(c) || c == '(' || c == ')',
                    "the entry holds only entry symbols: " + text);
        open += c == '(' ? 1 : c == ')' ? -1 : 0;
    }
    fuzz::Check(open == counters.OpenParens, "the parentheses balance with OpenParens: " + text);

    std::string retyped = calc::StartText;
    calc::EntryCounters fresh;
    for (const char c : text) retyped = calc::ApplyEntryCommand(std::move(retyped), c, fresh);
    fuzz::Check(retyped == text, "typing the entry afresh gives it back: " + text);
    fuzz::Check(fresh == counters, "the counters are those of typing the entry: " + text);
}

void CheckEquals(const std::string& text, const calc::EntryCounters& counters) {
    if (!calc::IsCompleteEntry(text, counters)) return;
    const std::string postfix = calc::PostfixOfEntry(text);
    try {
        fuzz::CheckResultText(calc::EvaluatePostfix(postfix));
    } catch (const calc::EvaluationError& error) {
        fuzz::Check(fuzz::IsDocumentedMessage(error.what()),
                    std::string("a documented message: ") + error.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text = calc::StartText;
    calc::EntryCounters counters;
    for (std::size_t i = 0; i < size; ++i) {
        const char button = kButtons[data[i] % kButtons.size()];
        if (button == '=') {
            CheckEquals(text, counters);
            continue;
        }
        text = calc::ApplyEntryCommand(std::move(text), button, counters);
        CheckEntry(text, counters);
    }
    return 0;
}
