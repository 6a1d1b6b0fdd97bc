/*
 * Cuts a byte range into lines and carries a rewrite from the first check to the replaced file.
 * ForEachLine finds the lines, and StreamKept filters them into a sink. RewriteLocked compares the
 * file with the caller's listing, then has its steps write and replace, with a flush between them.
 * Errors travel as text, where empty means success.
 */
#include "history/HistoryFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "history/CheckedSave.h"
#include "history/HistoryFilePrivate.h"
#include "history/SystemError.h"

// What the history file is on every system: its lines read in blocks, and
// a rewrite's stream of the lines it keeps. Each system's calls are in a
// file of its own.
namespace history {
namespace {

constexpr std::int64_t kBlockBytes = std::int64_t{1} << 20;
constexpr std::int64_t kProgressEvery = std::int64_t{4} << 20;

}  // namespace

namespace file_private {

std::string FolderOf(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

// The returned function refers to `save`, so it must not outlive it. A short write counts as
// failed.
WriteBytes WriterOf(QSaveFile& save) {
    return [&save](std::string_view bytes) {
        return save.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
    };
}

std::string StreamKept(const ReadBlock& read, std::int64_t from, std::int64_t size,
                       const RewriteRequest& request, const WriteBytes& sink,
                       const std::function<std::string()>& writeError, const std::string& path) {
    std::size_t unreadable = 0;
    bool writeFailed = false;
    std::int64_t reported = from;
    const auto write = [&](std::string_view bytes) { writeFailed = writeFailed || !sink(bytes); };
    const bool read_ok = ForEachLine(
        read, from, size, kMaxLineBytes,
        [&](std::int64_t start, std::int64_t length, std::string_view text, LineKind kind) {
            // An empty line is what two fresh starts after a torn line leave.
            if (kind == LineKind::kTooLong ||
                (kind == LineKind::kWhole && length != 0 && !IsRecordLine(text))) {
                ++unreadable;
                return;
            }
            // After a failure the rest is still read, only to complete the count of unreadable
            // lines; nothing more is written or dropped.
            if (unreadable != 0 || writeFailed) return;
            const bool whole = kind == LineKind::kWhole;
            // A torn line is never offered to `drop`. A dropped line of 9 bytes at 40 is reported
            // as 10, so the next starts at 50.
            if (whole && start < request.listedEnd && request.drop && request.drop(start)) {
                if (request.dropped) request.dropped(start, length + 1);
                return;
            }
            // A torn last line stays as it was.
            write(text);
            if (whole) write("\n");
            // Measured at the starts of kept lines, so a long run of dropped ones reports nothing
            // until the next line that stays.
            if (request.progress && start - reported >= kProgressEvery) {
                reported = start;
                request.progress(start, size);
            }
        });
    if (!read_ok) return Failure("cannot read", path, errno);
    if (unreadable != 0) {
        return std::to_string(unreadable) +
               " line(s) of the file are no record this program reads; the file is left as it is";
    }
    if (writeFailed) return "cannot rewrite " + path + ": " + writeError();
    if (request.check && !request.copyStretches) return request.check();
    return {};
}

RewriteOutcome RewriteLocked(const std::string& path, const RewriteRequest& request,
                             const RewriteSteps& steps) {
    RewriteOutcome outcome;
    // Under the lock: offsets the caller took from another file, or from
    // lines since removed, would drop the wrong records.
    if (!(steps.id == request.listedId) || steps.size < request.listedEnd) {
        // With listedEnd 500, a size of 480 is refused while 620 passes: growth by appends leaves
        // the listed offsets valid.
        outcome.changedSinceListed = true;
        outcome.error = "cannot rewrite " + path + ": another program changed it since it was read";
        return outcome;
    }
    QSaveFile save(QString::fromStdString(path));
    if (!save.open(QIODevice::WriteOnly)) {
        outcome.error = "cannot rewrite " + path + ": " + save.errorString().toStdString();
        return outcome;
    }
    outcome.error = steps.write(save);
    if (outcome.error.empty()) {
        if (const std::string why = FlushBeforeCommit(save); !why.empty()) {
            outcome.error = "cannot rewrite " + path + ": " + why;
        }
    }
    if (!outcome.error.empty()) {
        // Discards the new content, so the file at `path` stays as it was.
        save.cancelWriting();
        return outcome;
    }
    if (std::string why; !steps.replace(save, why)) {
        outcome.error = "cannot rewrite " + path + ": " +
                        (why.empty() ? save.errorString().toStdString() : why);
        return outcome;
    }
    // Asked only after the replace succeeded, because the replacement is a file with its own id.
    outcome.id = steps.replaced();
    outcome.rewritten = true;
    return outcome;
}

}  // namespace file_private

// The text handed to `line` points into `block` or `carry`, both reused afterwards, so a visitor
// that needs it longer must copy it.
bool ForEachLine(const ReadBlock& read, std::int64_t from, std::int64_t end, std::size_t maxLine,
                 const LineVisitor& line) {
    // The range is clamped at 0, as a negative one would turn into a huge size; a range of 300
    // bytes allocates just 300.
    std::string block(
        static_cast<std::size_t>(std::min(kBlockBytes, std::max<std::int64_t>(end - from, 0))),
        '\0');
    // The start of a line that runs past the block it began in.
    std::string carry;
    std::int64_t lineStart = from;
    std::int64_t lineLength = 0;
    bool tooLong = false;
    for (std::int64_t at = from; at < end;) {
        const std::int64_t got =
            read(at, block.data(), std::min(static_cast<std::int64_t>(block.size()), end - at));
        if (got < 0) return false;
        // The file shrank: what was read is all there is.
        if (got == 0) break;
        const std::string_view bytes(block.data(), static_cast<std::size_t>(got));
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            const void* found = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
            const std::size_t stop =
                found == nullptr
                    ? bytes.size()
                    : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
            const std::string_view piece = bytes.substr(pos, stop - pos);
            lineLength += static_cast<std::int64_t>(piece.size());
            // A line of exactly maxLine bytes still passes. Beyond that the swap gives the memory
            // back, while lineLength keeps counting so that later offsets stay right.
            if (!tooLong && static_cast<std::uint64_t>(lineLength) > maxLine) {
                tooLong = true;
                std::string().swap(carry);
            }
            if (found == nullptr) {
                // The line goes on in the next block, so its start is saved before the buffer is
                // overwritten.
                if (!tooLong) carry += piece;
                break;
            }
            if (tooLong) {
                line(lineStart, lineLength, {}, LineKind::kTooLong);
            } else if (carry.empty()) {
                line(lineStart, lineLength, piece, LineKind::kWhole);
            } else {
                carry += piece;
                line(lineStart, lineLength, carry, LineKind::kWhole);
                carry.clear();
            }
            // For "ab\ncd" read from 0, the first line has length 2 and the next starts at 0 + 2 +
            // 1 = 3.
            lineStart += lineLength + 1;
            lineLength = 0;
            tooLong = false;
            pos = stop + 1;
        }
        // Advances by what was really read, so a short read just leads to another one.
        at += got;
    }
    // A range ending right after "\n" leaves no rest. An overlong rest is handed over as kTooLong
    // rather than kTorn, which makes StreamKept refuse the file.
    if (lineLength > 0) {
        line(lineStart, lineLength, tooLong ? std::string_view() : std::string_view(carry),
             tooLong ? LineKind::kTooLong : LineKind::kTorn);
    }
    return true;
}

}  // namespace history
