/*
 * Answers a screen reader's questions about a TextField by asking the field afresh each time, as
 * nothing is cached here. Once the factory is installed, Qt calls it to make the description of a
 * field. Questions about the text at, before or after an offset meet in Piece, whose reported
 * start and end lead to the neighbouring piece. Offsets count UTF-16 units of the whole text, and
 * geometry is converted between screen and widget coordinates.
 */
#include "textfield/TextFieldAccessible.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <new>

#include "textfield/TextField.h"

namespace {

// Words and sentences are looked for this far either side of an offset, so a
// screen reader's question costs the same in a text of any length.
constexpr int kBoundaryWindow = 512;

// Qt asks with the name of each class in the object's ancestry, so only TextField's own name is
// answered; nullptr leaves the object to other factories or to Qt.
QAccessibleInterface* CreateTextFieldAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(TextField::staticMetaObject.className())) {
        if (auto* field = qobject_cast<TextField*>(object)) return new TextFieldAccessible(field);
    }
    return nullptr;
}

}  // namespace

void InstallTextFieldAccessibility() {
    // The initializer of a static local runs once, so repeated calls do not register the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(&CreateTextFieldAccessible);
        return true;
    }();
    (void)installed;
}

TextFieldAccessible::TextFieldAccessible(TextField* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

// The cast holds because the constructor accepts nothing but a TextField.
TextField* TextFieldAccessible::Field() const { return static_cast<TextField*>(widget()); }

void* TextFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The text interface is the second base class, at another address than the first; the cast
    // adjusts the pointer before it loses its type as void*.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TextFieldAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) return Field()->text();
    return QAccessibleWidget::text(kind);
}

QAccessible::State TextFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = Field()->isReadOnly();
    state.editable = !state.readOnly;
    state.selectableText = true;
    return state;
}

void TextFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, index 0; any other index, or no selection, reports
    // the empty range 0, 0.
    if (selectionIndex != 0 || !Field()->hasSelectedText()) return;
    *startOffset = Field()->selectionStart();
    *endOffset = Field()->selectionEnd();
}

int TextFieldAccessible::selectionCount() const { return Field()->hasSelectedText() ? 1 : 0; }

// With room for one selection only, adding one replaces what was selected.
void TextFieldAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TextFieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) Field()->deselect();
}

void TextFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    const int size = characterCount();
    startOffset = std::clamp(startOffset, 0, size);
    endOffset = std::clamp(endOffset, 0, size);
    // The line edit takes a start and a length. Offsets 8 and 3 give length -5, which selects
    // backwards and leaves the cursor at 3.
    Field()->setSelection(startOffset, endOffset - startOffset);
}

int TextFieldAccessible::cursorPosition() const { return Field()->cursorPosition(); }

void TextFieldAccessible::setCursorPosition(int position) { Field()->setCursorPosition(position); }

QString TextFieldAccessible::text(int startOffset, int endOffset) const {
    const QString content = Field()->text();
    startOffset = std::clamp(startOffset, 0, static_cast<int>(content.size()));
    // The lower bound is the clamped start, so a reversed range comes out empty: 7 to 3 in ten
    // characters becomes 7 to 7.
    endOffset = std::clamp(endOffset, startOffset, static_cast<int>(content.size()));
    try {
        return content.mid(startOffset, endOffset - startOffset);
    } catch (const std::bad_alloc&) {
        // Copying a huge range can run out of memory; the caller gets an empty string rather than
        // an exception.
        return {};
    }
}

int TextFieldAccessible::characterCount() const { return static_cast<int>(Field()->text().size()); }

QString TextFieldAccessible::Piece(int offset, QAccessible::TextBoundaryType boundaryType,
                                   int* startOffset, int* endOffset) const {
    const int size = characterCount();
    *startOffset = *endOffset = -1;
    // An offset equal to the size is valid, since the cursor can stand after the last character.
    // Anything beyond fails with both ends at -1, which the before and after queries test for.
    if (offset < 0 || offset > size) return {};
    switch (boundaryType) {
        case QAccessible::CharBoundary:
            *startOffset = std::min(offset, size);
            *endOffset = std::min(offset + 1, size);
            return text(*startOffset, *endOffset);
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            // At offset 2000 of 10000 characters the window is [1488, 2512) and the finder starts
            // at 512; at offset 100 it is [0, 612) and the finder starts at 100. A piece that runs
            // past the window ends at its edge.
            const int from = std::max(0, offset - kBoundaryWindow);
            const int to = std::min(size, offset + kBoundaryWindow);
            const QString window = text(from, to);
            QTextBoundaryFinder finder(boundaryType == QAccessible::WordBoundary
                                           ? QTextBoundaryFinder::Word
                                           : QTextBoundaryFinder::Sentence,
                                       window);
            finder.setPosition(offset - from);
            // Step back only from inside a piece; from a boundary this would land on the piece
            // before. In "ab cd", offset 4 goes back to 3, while offset 3 stays, and both give [3,
            // 5).
            if (!finder.isAtBoundary()) finder.toPreviousBoundary();
            const qsizetype start = std::max<qsizetype>(0, finder.position());
            qsizetype end = finder.toNextBoundary();
            // The finder returns -1 when it already stands at the end of the window, as it does
            // for an offset at the end of the text; the piece is then empty.
            if (end < 0) end = window.size();
            *startOffset = from + static_cast<int>(start);
            *endOffset = from + static_cast<int>(end);
            return window.mid(start, end - start);
        }
        default:
            // One line, one paragraph: the whole text.
            *startOffset = 0;
            *endOffset = size;
            return text(0, size);
    }
}

QString TextFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    return Piece(offset, boundaryType, startOffset, endOffset);
}

QString TextFieldAccessible::textBeforeOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    Piece(offset, boundaryType, &start, &end);
    // Covers both a failed lookup (-1) and a first piece (0), which has nothing before it.
    if (start <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The character just before this piece lies in the previous one. For words, the space in "ab
    // cd" is a piece too: from offset 4 the answer is [2, 3).
    return Piece(start - 1, boundaryType, startOffset, endOffset);
}

QString TextFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    Piece(offset, boundaryType, &start, &end);
    // A negative end is a failed lookup, and an end at the text's size means this piece was the
    // last.
    if (end < 0 || end >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return Piece(end, boundaryType, startOffset, endOffset);
}

QRect TextFieldAccessible::characterRect(int offset) const {
    const QRect local = Field()->CharacterRect(offset);
    if (local.isNull()) return {};
    return QRect(Field()->mapToGlobal(local.topLeft()), local.size());
}

int TextFieldAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = Field()->mapFromGlobal(point);
    // PositionAt gives the nearest position even for a point outside the field, so such points are
    // turned away first.
    if (!Field()->rect().contains(local)) return -1;
    return static_cast<int>(Field()->PositionAt(local, true));
}

void TextFieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // As for a line edit: the cursor visits the end, then the start.
    Field()->setCursorPosition(endIndex);
    // The start comes last so that the cursor, and the view that follows it, finish there even
    // when the substring is wider than the field.
    Field()->setCursorPosition(startIndex);
}

QString TextFieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One style for the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    (void)offset;
    return {};
}
