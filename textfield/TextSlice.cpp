#include "textfield/TextSlice.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <utility>

namespace {

// A position between the two halves of a surrogate pair moves back to its first half; EndOfPair
// moves it past the second, so a run holds whole pairs.
qsizetype StartOfPair(const QString& text, qsizetype at) {
    if (at > 0 && at < text.size() && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate()) {
        return at - 1;
    }
    return at;
}

qsizetype EndOfPair(const QString& text, qsizetype at) {
    if (at > 0 && at < text.size() && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate()) {
        return at + 1;
    }
    return at;
}

// A first guess at how many characters fill `width`, generous so that one
// layout usually suffices.
qsizetype CharactersFor(qreal width, const QFont& font) {
    const qreal average = std::max<qreal>(1.0, QFontMetricsF(font).averageCharWidth());
    // For 400 pixels and an average of 8 this gives 91. The added 16 keeps the count above zero
    // for a width of 0, so that doubling it always grows the run.
    return static_cast<qsizetype>(width / average * 1.5) + 16;
}

}  // namespace

TextSlice::TextSlice(const QString& text, qsizetype from, qsizetype to, const QFont& font)
    : TextSlice(text, StartOfPair(text, std::clamp<qsizetype>(from, 0, text.size())),
                EndOfPair(text, std::clamp<qsizetype>(to, 0, text.size())), font, true) {}

// The unnamed bool only tells this overload from the public one, which has already clamped and
// widened the range. A reversed range becomes an empty run.
TextSlice::TextSlice(const QString& text, qsizetype from, qsizetype to, const QFont& font, bool)
    : from_(from),
      to_(std::max(from, to)),
      layout_(std::make_unique<QTextLayout>(text.mid(from_, to_ - from_), font)) {
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    // A line given no width takes the whole run, however wide.
    layout_->createLine();
    layout_->endLayout();
}

TextSlice TextSlice::Covering(const QString& text, qsizetype from, qreal width, const QFont& font) {
    qsizetype count = CharactersFor(width, font);
    for (;;) {
        TextSlice slice(text, from, from + count, font);
        if (slice.Width() >= width || slice.To() >= text.size()) return slice;
        // Doubling ends at the latest when the run reaches the end of the text.
        count *= 2;
    }
}

TextSlice TextSlice::Ending(const QString& text, qsizetype to, qreal width, const QFont& font) {
    qsizetype count = CharactersFor(width, font);
    for (;;) {
        TextSlice slice(text, to - count, to, font);
        if (slice.Width() >= width || slice.From() <= 0) return slice;
        count *= 2;
    }
}

qreal TextSlice::Width() const { return layout_->lineAt(0).naturalTextWidth(); }

qreal TextSlice::Ascent() const { return layout_->lineAt(0).ascent(); }

qreal TextSlice::XOf(qsizetype position) const {
    const auto local = static_cast<int>(std::clamp(position, from_, to_) - from_);
    return layout_->lineAt(0).cursorToX(local);
}

qsizetype TextSlice::PositionAt(qreal x, bool onCharacter) const {
    const QTextLine line = layout_->lineAt(0);
    const int local = line.xToCursor(
        x, onCharacter ? QTextLine::CursorOnCharacter : QTextLine::CursorBetweenCharacters);
    return from_ + local;
}

void TextSlice::Draw(QPainter& painter, const QPointF& origin, const QRectF& clip,
                     qsizetype selectionStart, qsizetype selectionEnd,
                     const QPalette& palette) const {
    QList<QTextLayout::FormatRange> selections;
    const qsizetype start = std::max(selectionStart, from_);
    const qsizetype end = std::min(selectionEnd, to_);
    // Only the overlap is highlighted: for a run [100, 180) and a selection [90, 120), the range
    // starts at 0 with length 20.
    if (start < end) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(start - from_);
        range.length = static_cast<int>(end - start);
        range.format.setBackground(palette.brush(QPalette::Highlight));
        range.format.setForeground(palette.brush(QPalette::HighlightedText));
        selections.append(range);
    }
    layout_->draw(&painter, origin, selections, clip);
}
