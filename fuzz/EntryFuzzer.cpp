// Presses the 21 buttons in the order a byte stream says, checking after
// every press what the entry rules promise, and at every "=" what the
// calculation promises.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzChecks.h"
#include "engine/EntryRules.h"
#include "engine/Symbols.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text = calc::StartText;
    calc::EntryCounters counters;
    for (std::size_t i = 0; i < size; ++i) {
        const char button = fuzz::kButtons[data[i] % fuzz::kButtons.size()];
        if (button == '=') {
            fuzz::CheckEquals(text, counters);
            continue;
        }
        text = calc::ApplyEntryCommand(std::move(text), button, counters);
        fuzz::CheckEntry(text, counters);
    }
    return 0;
}
