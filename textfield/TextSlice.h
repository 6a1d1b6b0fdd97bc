#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>

class QPainter;
class QPalette;
class QPointF;
class QRectF;

// A run of a long one-line text, shaped and laid out alone. A field shows a
// few dozen characters of a text that may hold millions; laying out only the
// run in view keeps every paint, hit test and scroll at the cost of that run.
class TextSlice {
public:
    // Lays out text[from, to) (widened so no surrogate pair is split).
    TextSlice(const QString& text, qsizetype from, qsizetype to, const QFont& font);

    // The run that starts at `from` and is at least `width` pixels wide, or
    // reaches the end of `text`.
    static TextSlice Covering(const QString& text, qsizetype from, qreal width, const QFont& font);
    // The run that ends at `to` and is at least `width` pixels wide, or starts
    // at the beginning of `text`.
    static TextSlice Ending(const QString& text, qsizetype to, qreal width, const QFont& font);

    qsizetype From() const { return from_; }
    qsizetype To() const { return to_; }
    qreal Width() const;
    qreal Ascent() const;
    // The x of the boundary before text position `position` (From() .. To()),
    // relative to the run's start.
    qreal XOf(qsizetype position) const;
    // The text position of the boundary nearest to `x`, or with `onCharacter`
    // the one before the character under `x`; clamped to the run.
    qsizetype PositionAt(qreal x, bool onCharacter = false) const;
    // Draws the run with its top-left at `origin`, the part of [selectionStart,
    // selectionEnd) in it highlighted.
    void Draw(QPainter& painter, const QPointF& origin, const QRectF& clip,
              qsizetype selectionStart, qsizetype selectionEnd, const QPalette& palette) const;

private:
    TextSlice(const QString& text, qsizetype from, qsizetype to, const QFont& font, bool);

    qsizetype from_;
    qsizetype to_;
    // Held by pointer so a slice can be returned by value.
    std::unique_ptr<QTextLayout> layout_;
};
