/*
 * Answers a row number with a record, from memory or from disk. Locate decides which: a row not
 * yet in the file comes from unsaved_, any other is an index into lines_, whose offset is where
 * reader_ starts reading. Both disk paths read a small block first and go on in larger ones until
 * a newline ends the line. One path collects the line and parses it, the other splits it into
 * fields as the blocks arrive.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "history/HistoryStore.h"
#include "history/HistoryStorePrivate.h"

// The store's rows read from the file: a whole record, or each field cut
// to what a row shows, however long the line.
namespace history {

using store_private::kFirstReadBytes;
using store_private::kLongReadBytes;

namespace {

// `text` cut to at most `maxBytes`, at a character's start; true when
// anything was cut.
bool CutAtCharacter(std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return false;
    // text[end] exists because the text is longer than maxBytes. Stepping back over UTF-8
    // continuation bytes drops a split character whole: "é" after "a" is bytes 61 C3 A9, so a
    // limit of 2 moves end to 1 and leaves "a".
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return true;
}

// The same for a field as the file writes it, never inside an escape.
bool CutEscaped(std::string& text, std::size_t maxBytes) {
    if (!CutAtCharacter(text, maxBytes)) return false;
    // An odd run of trailing backslashes means the last one opens an escape whose second half was
    // cut off; an even run is made of complete pairs and stays.
    std::size_t slashes = 0;
    while (slashes < text.size() && text[text.size() - 1 - slashes] == '\\') ++slashes;
    if (slashes % 2 != 0) text.pop_back();
    return true;
}

}  // namespace

bool HistoryStore::ReadLine(std::int64_t start, std::string& line) const {
    line.clear();
    std::size_t block = kFirstReadBytes;
    for (std::int64_t at = start;;) {
        const std::size_t had = line.size();
        line.resize(had + block);
        const std::int64_t got =
            reader_->ReadAt(at, line.data() + had, static_cast<std::int64_t>(block));
        if (got <= 0) return false;
        line.resize(had + static_cast<std::size_t>(got));
        // Searching from `had` skips the earlier blocks, already known to hold no newline.
        if (const auto end = line.find('\n', had); end != std::string::npos) {
            line.resize(end);
            return true;
        }
        // Tested only after a block without a newline, so the buffer outgrows the limit by one
        // block at most.
        if (line.size() > kMaxLineBytes) return false;
        at += got;
        block = kLongReadBytes;
    }
}

std::optional<Record> HistoryStore::At(std::size_t row) const {
    const Place place = Locate(row);
    if (place.unsaved) return unsaved_[place.index].record;
    std::string line;
    if (!ReadLine(lines_[place.index], line)) return std::nullopt;
    return ParseLine(line);
}

HistoryStore::Shown HistoryStore::ShownAt(std::size_t row, std::size_t maxBytes) const {
    Shown shown;
    const Place place = Locate(row);
    if (place.unsaved) {
        const Record& whole = unsaved_[place.index].record;
        shown.record.time = whole.time;
        shown.record.failed = whole.failed;
        const auto cut = [maxBytes](const std::string& text, std::string& into) {
            // One byte beyond the limit is enough for CutAtCharacter to see that something was
            // cut, without copying a huge field.
            into = text.substr(0, maxBytes + 1);
            return CutAtCharacter(into, maxBytes);
        };
        shown.entryCut = cut(whole.entry, shown.record.entry);
        shown.postfixCut = cut(whole.postfix, shown.record.postfix);
        shown.resultCut = cut(whole.result, shown.record.result);
        return shown;
    }
    // The line's five fields, each kept up to `maxBytes` as written, however
    // long the line: a 10^7-symbol record is read through, never held.
    std::array<std::string, 5> fields;
    std::array<bool, 5> cut{};
    // With maxBytes 4, keep is 5: a field arriving as 3 and then 7 bytes has room for 2 more, and
    // 7 > 2 marks it cut.
    const std::size_t keep = maxBytes + 1;
    std::size_t field = 0;
    std::string block(kFirstReadBytes, '\0');
    bool ended = false;
    for (std::int64_t at = lines_[place.index]; !ended;) {
        const std::int64_t got =
            reader_->ReadAt(at, block.data(), static_cast<std::int64_t>(block.size()));
        if (got <= 0) break;
        std::string_view bytes(block.data(), static_cast<std::size_t>(got));
        while (!bytes.empty()) {
            const std::size_t stop = bytes.find_first_of("\t\n");
            const std::string_view piece = bytes.substr(0, stop);
            std::string& into = fields[field];
            const std::size_t room = keep - std::min(keep, into.size());
            into.append(piece.substr(0, room));
            cut[field] = cut[field] || piece.size() > room;
            if (stop == std::string_view::npos) break;
            if (bytes[stop] == '\n') {
                ended = true;
                break;
            }
            // Stays at the last field on a surplus tab, keeping the index within the array.
            if (field + 1 < fields.size()) ++field;
            bytes.remove_prefix(stop + 1);
        }
        at += got;
        if (block.size() < kLongReadBytes) block.resize(kLongReadBytes);
    }
    const auto text = [&](std::size_t i, bool& wasCut) {
        // CutEscaped stands first because `||` would skip the trimming if cut[i] were already
        // true.
        wasCut = CutEscaped(fields[i], maxBytes) || cut[i];
        return UnescapeField(fields[i]);
    };
    bool timeCut = false;
    shown.record.time = text(0, timeCut);
    shown.record.entry = text(1, shown.entryCut);
    shown.record.postfix = text(2, shown.postfixCut);
    // Compared without trimming: keep is at least 1 here, so the one-byte mark survives even a
    // maxBytes of 0.
    shown.record.failed = fields[3] == "!";
    shown.record.result = text(4, shown.resultCut);
    return shown;
}

}  // namespace history
