#include "window/HistoryModel.h"

#include "window/WindowTexts.h"

namespace {

// How much of each field a row and its tooltip show: a little more than a
// wide row holds, so the view elides, and no record costs more to lay out.
constexpr std::size_t kShownBytes = 256;
// Rows kept laid out as text; a screenful is far fewer.
constexpr std::size_t kCachedRows = 2048;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A field as the row shows it: a control or bidi character another program
// wrote into the file is named by its code, as the refusal box does, so
// it cannot hide or turn round the text around it.
QString Spelled(const std::string& text, bool cut) {
    QString shown;
    for (const char32_t c : FromUtf8(text).toStdU32String()) {
        if (c >= 0x20 && c < 0x7f) {
            shown += QChar(static_cast<char16_t>(c));
        } else {
            shown += SpelledCharacter(c);
        }
    }
    if (cut) shown += QChar(0x2026);
    return shown;
}

}  // namespace

QModelIndexList HistoryModel::match(const QModelIndex& start, int role, const QVariant& value,
                                    int hits, Qt::MatchFlags flags) const {
    const Qt::MatchFlags kind = flags & Qt::MatchTypeMask;
    const bool typeAhead =
        kind == Qt::MatchStartsWith || kind == Qt::MatchContains || kind == Qt::MatchFixedString;
    if (rowCount() <= kTypeAheadRows || hits != 1 || !typeAhead || !start.isValid()) {
        return QAbstractListModel::match(start, role, value, hits, flags);
    }
    const QString text = value.toString();
    const Qt::CaseSensitivity cases =
        flags.testFlag(Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int looked = 0; looked < kTypeAheadRows; ++looked) {
        int row = start.row() + looked;
        if (row >= rowCount()) {
            if (!flags.testFlag(Qt::MatchWrap)) break;
            row -= rowCount();
        }
        const QString shown = data(index(row), role).toString();
        const bool found = kind == Qt::MatchStartsWith ? shown.startsWith(text, cases)
                           : kind == Qt::MatchContains ? shown.contains(text, cases)
                                                       : shown.compare(text, cases) == 0;
        if (found) return {index(row)};
    }
    return {};
}

const HistoryModel::Shown& HistoryModel::ShownRow(std::size_t row) const {
    if (const auto found = cache.find(row); found != cache.end()) return found->second;
    if (cache.size() >= kCachedRows) cache.clear();
    return cache.emplace(row, LaidOut(row)).first->second;
}

HistoryModel::Shown HistoryModel::LaidOut(std::size_t row) const {
    const history::HistoryStore::Shown record = store->ShownAt(row, kShownBytes);
    Shown shown;
    // A cut result is shown as it stands: rounding needs all of it.
    const std::string result = record.resultCut ? record.record.result : resultShown(record.record);
    shown.line = HistoryLineText(Spelled(record.record.entry, record.entryCut),
                                 Spelled(result, record.resultCut));
    shown.tip = HistoryRecordTip(Spelled(record.record.postfix, record.postfixCut),
                                 Spelled(record.record.time, false));
    return shown;
}
