// Pastes what a byte stream says into an entry that the bytes before the
// first NUL build by pressing buttons. The paste goes in all or nothing, and
// what goes in is what typing its keys one by one gives.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzChecks.h"
#include "engine/EntryRules.h"
#include "engine/KeyCharacters.h"
#include "engine/Paste.h"
#include "engine/Symbols.h"

namespace {

// UTF-8 as a clipboard holds it; a byte that starts no valid sequence stands
// for itself, so every input is some text.
std::u32string Decode(const std::uint8_t* data, std::size_t size) {
    std::u32string text;
    for (std::size_t i = 0; i < size;) {
        const std::uint8_t lead = data[i];
        // Bytes below 0xC2 stand alone: ASCII, continuation bytes, and 0xC0 and 0xC1, which could
        // only start overlong forms.
        const std::size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves the mask for the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2,
        // 3 and 4.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // The length is tested before the loop reads on, so a sequence cut off by the end of the
        // input is not read past it.
        bool valid = length == 1 || (lead <= 0xF4 && i + length <= size);
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (data[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (data[i + k] & 0x3F);
        }
        // A code point that a shorter sequence could hold is refused: 0xE0 0x80 0x80 decodes to 0,
        // below 0x800. Then just the lead byte is used up, and the next byte is tried as a lead of
        // its own.
        if (!valid || (length > 1 && c < (length == 3 ? 0x800u : length == 4 ? 0x10000u : 0x80u))) {
            text += lead;
            ++i;
            continue;
        }
        text += c;
        i += length;
    }
    return text;
}

// The index of the "=" that ends the text, spaces after it aside.
std::optional<std::size_t> FinalEquals(const std::u32string& pasted) {
    // Counting down from size and reading i - 1 keeps the unsigned index from wrapping, and an
    // empty text gives no result. The last character that is not a space decides: "1= " gives 1,
    // "=1" gives nothing.
    for (std::size_t i = pasted.size(); i > 0; --i) {
        if (calc::IsPasteSpace(pasted[i - 1])) continue;
        if (calc::KeyOfCharacter(pasted[i - 1]) == '=') return i - 1;
        return std::nullopt;
    }
    return std::nullopt;
}

// Types the keys of pasted[0, end) onto `text`, skipping spaces and the
// final "=".
void TypeKeys(std::string& text, calc::EntryCounters& counters, const std::u32string& pasted,
              std::size_t end) {
    // Looked up in the whole text, not just up to `end`, so an "=" that is last only within the
    // typed prefix is not taken for the final one.
    const std::optional<std::size_t> equals = FinalEquals(pasted);
    for (std::size_t i = 0; i < end; ++i) {
        if (calc::IsPasteSpace(pasted[i]) || i == equals) continue;
        text = calc::ApplyEntryCommand(std::move(text), calc::KeyOfCharacter(pasted[i]), counters);
    }
}

void CheckRefusal(const std::string& text, const calc::EntryCounters& counters,
                  const std::u32string& pasted, const calc::PasteRefusal& refusal) {
    using Reason = calc::PasteRefusal::Reason;
    // Has to pass before the subtraction below: positions count from 1, and 0 would wrap to a huge
    // index.
    fuzz::Check(refusal.position >= 1 && refusal.position <= pasted.size(),
                "the refusal points into the pasted text");
    const std::size_t at = refusal.position - 1;
    fuzz::Check(pasted[at] == refusal.character, "the refusal names the character there");
    const char key = calc::KeyOfCharacter(refusal.character);
    // Whatever the reason given, an "=" or an unknown character before the refused position fails
    // the check. It also means that TypeKeys below meets no "=" in the prefix.
    for (std::size_t i = 0; i < at; ++i) {
        fuzz::Check(
            calc::IsPasteSpace(pasted[i]) || calc::IsEntrySymbol(calc::KeyOfCharacter(pasted[i])),
            "no character before the refused one is refused for what it is");
    }
    switch (refusal.reason) {
        case Reason::kNotAKey:
            fuzz::Check(!calc::IsEntrySymbol(key) && key != '=', "not a key");
            break;
        case Reason::kEqualsBeforeTheEnd: fuzz::Check(key == '=', "an early \"=\""); break;
        case Reason::kRefusedHere: {
            fuzz::Check(calc::IsEntrySymbol(key), "a key the rules refuse");
            // Replays the keys before the refused one on copies, because the rules judge a key
            // against the entry built up so far.
            std::string typed = text;
            calc::EntryCounters typedCounters = counters;
            TypeKeys(typed, typedCounters, pasted, at);
            fuzz::Check(!calc::EditEntryText(typed, key, typedCounters),
                        "the rules refuse the key where it stands");
            break;
        }
    }
}

}  // namespace

// Builds an entry from the presses, pastes into it and compares the outcome with something reached
// another way: the untouched entry after a refusal, or a key-by-key replay through TypeKeys after
// a success.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t split = 0;
    while (split < size && data[split] != 0) ++split;
    std::string text = calc::StartText;
    calc::EntryCounters counters;
    for (std::size_t i = 0; i < split; ++i) {
        const char button = fuzz::kButtons[data[i] % (fuzz::kButtons.size() - 1)];  // no "="
        text = calc::ApplyEntryCommand(std::move(text), button, counters);
    }
    // Without a zero byte split equals size and size - split - 1 would wrap, so the paste is then
    // empty.
    const std::u32string pasted = split < size ? Decode(data + split + 1, size - split - 1) : U"";

    // The paste gets this copy, so `counters` still holds the state before it for the comparison
    // and the replay.
    calc::EntryCounters after = counters;
    const calc::PasteResult result = calc::PasteIntoEntry(text, pasted, after);
    if (result.refusal) {
        fuzz::Check(result.text == text && after == counters && !result.calculate,
                    "a refused paste changes nothing");
        CheckRefusal(text, counters, pasted, *result.refusal);
        return 0;
    }
    std::string typed = text;
    calc::EntryCounters typedCounters = counters;
    TypeKeys(typed, typedCounters, pasted, pasted.size());
    fuzz::Check(typed == result.text && typedCounters == after,
                "the paste enters what typing its keys enters", result.text);
    fuzz::Check(result.calculate == FinalEquals(pasted).has_value(), "a final \"=\" calculates");
    fuzz::CheckEntry(result.text, after);
    if (result.calculate) fuzz::CheckEquals(result.text, after);
    return 0;
}
