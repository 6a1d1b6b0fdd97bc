#include "textfield/TextField.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <algorithm>
#include <limits>
#include <new>

#include "textfield/TextFieldAccessible.h"
#include "textfield/TextSlice.h"

namespace {

// The space a line edit leaves between its contents rectangle and the text.
constexpr int kHorizontalMargin = 2;

// Digits, letters and the decimal point make a word: a double click on a
// number selects the whole number.
bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'.'; }

// The key a line edit's menu shows beside an item, as the item's shortcut
// rather than after a tab in its text, so a screen reader reads it as the
// key and not as part of the item's name.
void ShowKey(QAction* action, QKeySequence::StandardKey key) {
    action->setShortcut(key);
    // The field's own key handling does the work; this one acts only while
    // the menu is open.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(
        !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) &&
        QGuiApplication::styleHints()->showShortcutsInContextMenus());
}

void SetThemeIcon(QAction* action, const QString& name) {
    const QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull()) action->setIcon(icon);
}

}  // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    InstallTextFieldAccessibility();
    // The line edit keeps text, cursor and selection but lays out nothing.
    setEchoMode(QLineEdit::NoEcho);
    // QLineEdit's default limit of 32767 characters would cut longer text.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &TextField::FollowCursorSafely);
    connect(this, &QLineEdit::cursorPositionChanged, this, &TextField::FollowCursorSafely);
    // A changed selection alone needs no scrolling, just a repaint; qOverload picks the update()
    // without arguments.
    connect(this, &QLineEdit::selectionChanged, this, qOverload<>(&QWidget::update));
}

void TextField::ReplaceTail(qsizetype from, const QString& tail) {
    deselect();
    end(false);
    const qsizetype size = text().size();
    from = std::clamp<qsizetype>(from, 0, size);
    // Only what differs changes, and so is what a screen reader is told:
    // "(5)" to "(5" deletes ")", not "5)" to insert "5" again.
    const QString current = text();
    qsizetype same = 0;
    while (from + same < size && same < tail.size() && current[from + same] == tail[same]) ++same;
    if (from + same == size && same == tail.size()) return;
    from += same;
    const QString rest = same == 0 ? tail : tail.mid(same);
    if (from == 0) {
        setText(rest);
        return;
    }
    {
        replacing_ = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{replacing_};
        // Growing first: if the text cannot grow, nothing has changed yet.
        if (!rest.isEmpty()) insert(rest);
        if (from < size) {
            setSelection(static_cast<int>(from), static_cast<int>(size - from));
            del();
        }
        end(false);
    }
    FollowCursorSafely();
}

// With nothing selected the clipboard keeps its content. The filter runs inside the try as well,
// so running out of memory there is also reported through OutOfMemory.
void TextField::CopySelection() const {
    if (!hasSelectedText()) return;
    try {
        QGuiApplication::clipboard()->setText(copyFilter_ ? copyFilter_(selectedText())
                                                          : selectedText());
    } catch (const std::bad_alloc&) {
        emit OutOfMemory();
    }
}

void TextField::SetCopyFilter(std::function<QString(const QString&)> filter) {
    // An empty function brings back plain copying, as CopySelection tests the filter before
    // calling it.
    copyFilter_ = std::move(filter);
}

void TextField::AddMenuAction(QAction* action) { menuActions_.append(action); }

QMenu* TextField::CreateContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    // The line edit's own texts, so the toolkit's translation applies.
    QAction* copy = menu->addAction(QLineEdit::tr("&Copy"));
    ShowKey(copy, QKeySequence::Copy);
    copy->setEnabled(hasSelectedText());
    SetThemeIcon(copy, QStringLiteral("edit-copy"));
    connect(copy, &QAction::triggered, this, &TextField::CopySelection);
    menu->addSeparator();
    QAction* all = menu->addAction(QLineEdit::tr("Select All"));
    ShowKey(all, QKeySequence::SelectAll);
    all->setEnabled(!text().isEmpty() && selectionLength() != text().size());
    SetThemeIcon(all, QStringLiteral("edit-select-all"));
    connect(all, &QAction::triggered, this, &QLineEdit::selectAll);
    bool separated = false;
    for (const QPointer<QAction>& action : std::as_const(menuActions_)) {
        if (action.isNull()) continue;
        if (!separated) menu->addSeparator();
        separated = true;
        menu->addAction(action);
    }
    return menu;
}

// The rectangle the text is laid out in, centred vertically within the style's contents. For
// contents 100 wide and 20 high and a font 15 high, it starts 2 pixels in and (20 - 15 + 1) / 2 =
// 3 pixels down, and is 96 wide.
QRect TextField::LineRect() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    const int height = fontMetrics().height();
    const int top = contents.y() + (contents.height() - height + 1) / 2;
    return {contents.x() + kHorizontalMargin, top, contents.width() - 2 * kHorizontalMargin,
            height};
}

TextSlice TextField::VisibleSlice() const {
    // The slice starts at the left edge of first_, which lies shift_ pixels outside the view, so
    // that much is added to reach the right edge.
    return TextSlice::Covering(text(), first_, shift_ + LineRect().width(), font());
}

// Returns the position after the last character that shows at least partly. With shift_ 3 and a
// width of 100, it looks up the character at 102.5 and adds one, capped at the end of the slice.
qsizetype TextField::EndVisible() const {
    const TextSlice slice = VisibleSlice();
    // The character under the middle of the last pixel column: at its left
    // edge, a character that starts exactly there would be taken for the one
    // before it.
    const qsizetype last = slice.PositionAt(shift_ + LineRect().width() - 0.5, true);
    return std::min(last + 1, slice.To());
}

// Turns a widget point into a text position, with x measured from the left edge of first_. A point
// left of that, as when dragging out of the field, has a negative x: the text before first_ is
// laid out instead, and the distance is counted back from where first_ stands in it.
qsizetype TextField::PositionAt(const QPoint& point, bool onCharacter) const {
    const QString content = text();
    const qreal x = point.x() - LineRect().x() + shift_;
    if (x >= 0) {
        return TextSlice::Covering(content, first_, x + 1, font()).PositionAt(x, onCharacter);
    }
    const TextSlice before = TextSlice::Ending(content, first_, -x, font());
    return before.PositionAt(before.XOf(first_) + x, onCharacter);
}

// Returns an empty rectangle for a character out of view. Both edges are rounded in the same way,
// so neighbours meet without gap or overlap, and a character of no width still gets one pixel.
QRect TextField::CharacterRect(qsizetype position) const {
    if (position < first_ || position >= EndVisible()) return {};
    const TextSlice slice = VisibleSlice();
    const QRect line = LineRect();
    const int left = qRound(slice.XOf(position)) - shift_;
    const int right = qRound(slice.XOf(position + 1)) - shift_;
    return {line.x() + left, line.y(), std::max(1, right - left), line.height()};
}

// Moves the view no further than needed to keep the cursor visible. A field without usable width
// keeps its view until a later call.
void TextField::FollowCursor() {
    const QString content = text();
    const qsizetype size = content.size();
    const int width = LineRect().width();
    if (width <= 0) return;
    // The text may have become shorter than the old starting point.
    first_ = std::min(first_, size);
    const QFont shown = font();
    const TextSlice head = TextSlice::Covering(content, 0, width, shown);
    // The spare pixel is for the cursor after the last character: in a width of 100, text 99 wide
    // fits and text 100 wide scrolls. The slice must also reach the end of the text, or its width
    // would say nothing about the rest.
    if (head.To() >= size && qRound(head.Width()) + 1 <= width) {
        first_ = 0;
        shift_ = 0;
        return;
    }
    const qsizetype cursor = cursorPosition();
    const TextSlice view = TextSlice::Covering(content, first_, shift_ + width, shown);
    const int cursorX = qRound(view.XOf(cursor)) - shift_;
    if (cursor > view.To() || (cursor >= first_ && cursorX >= width)) {
        ShowRightEdgeAt(cursor);
    } else if (cursor < first_ || cursorX < 0) {
        // The cursor's character goes flush to the left edge. This also covers a cursor at first_
        // with shift_ 3, where cursorX is -3 and the character is partly cut off.
        first_ = cursor;
        shift_ = 0;
    } else if (view.To() >= size && qRound(view.Width()) + 1 - shift_ < width) {
        // The end of the text is left of the right edge: show as much as fits.
        ShowRightEdgeAt(size);
    }
}

void TextField::FollowCursorSafely() {
    if (replacing_) return;
    try {
        FollowCursor();
    } catch (const std::bad_alloc&) {
        // The view stays; the next change tries again.
    }
    // Needed even when the view has not moved, as the text inside it may have changed.
    update();
}

// Scrolls so that `position` falls on the last pixel column. If it lies at 130 in the tail and the
// width is 100, the view begins at 31; should the character there start at 25, it becomes first_
// and shift_ is 6, which puts the position at 130 - 25 - 6 = 99.
void TextField::ShowRightEdgeAt(qsizetype position) {
    const int width = LineRect().width();
    const TextSlice tail = TextSlice::Ending(text(), position, width, font());
    // As a line edit does, the position sits one pixel inside the right edge.
    const qreal left = tail.XOf(position) - width + 1;
    // The text before the position does not fill the view, so it is shown from the start of the
    // tail, unshifted.
    if (left <= 0) {
        first_ = tail.From();
        shift_ = 0;
        return;
    }
    first_ = tail.PositionAt(left, true);
    shift_ = qRound(left - tail.XOf(first_));
}

void TextField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    // A partly scrolled character starts left of the line; the clip keeps it from being drawn over
    // the frame.
    painter.setClipRect(contents);
    try {
        const TextSlice slice = VisibleSlice();
        const QRect line = LineRect();
        // The baseline stays where the line edit puts it.
        const int lift = qRound(slice.Ascent()) - fontMetrics().ascent();
        const QPointF origin(line.x() - shift_, line.y() - lift);
        painter.setPen(palette().text().color());
        // Without a selection selectionStart() is -1, so an empty range at 0 is passed instead.
        const qsizetype start = hasSelectedText() ? selectionStart() : 0;
        const qsizetype end = hasSelectedText() ? selectionEnd() : 0;
        slice.Draw(painter, origin, contents, start, end, palette());
    } catch (const std::bad_alloc&) {
        // The frame without its text; the next paint tries again.
    }
}

void TextField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    FollowCursorSafely();
}

void TextField::changeEvent(QEvent* event) {
    // The base class handles the change first, so the view is then measured with its new state.
    QLineEdit::changeEvent(event);
    switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::LayoutDirectionChange: FollowCursorSafely(); break;
        default: break;
    }
}

// The clamp lets callers pass cursor - 1 or cursor + 1 at either end of the text. With `mark` the
// selection is extended, otherwise it is dropped.
void TextField::MoveCursor(qsizetype position, bool mark) {
    const auto to = static_cast<int>(std::clamp<qsizetype>(position, 0, text().size()));
    if (!mark) {
        setCursorPosition(to);
        if (hasSelectedText()) deselect();
        return;
    }
    int anchor = cursorPosition();
    // The anchor is the end of the selection away from the cursor. With 2 to 5 selected and the
    // cursor at 5, moving to 7 selects 2 to 7; moving to 1 passes a length of -1, which selects 1
    // to 2 with the cursor on the left.
    if (hasSelectedText()) anchor = anchor == selectionStart() ? selectionEnd() : selectionStart();
    setSelection(anchor, to - anchor);
}

// Goes back over characters of the same kind as the one before `position`. In "12.5+3", position 4
// gives 0, and position 5 gives 4, the run being the plus sign alone.
qsizetype TextField::RunStart(qsizetype position) const {
    const QString content = text();
    if (position <= 0) return 0;
    const bool word = IsWordCharacter(content[position - 1]);
    while (position > 0 && IsWordCharacter(content[position - 1]) == word) --position;
    return position;
}

// The counterpart of RunStart, but it judges by the character at `position` itself: in "12.5+3", 0
// gives 4 and 4 gives 5.
qsizetype TextField::RunEnd(qsizetype position) const {
    const QString content = text();
    const qsizetype size = content.size();
    if (position >= size) return size;
    const bool word = IsWordCharacter(content[position]);
    while (position < size && IsWordCharacter(content[position]) == word) ++position;
    return position;
}

// Returns false for a key that is not a movement or selection command, so that keyPressEvent can
// pass it on. With a single line, the line, block and document variants have the same targets.
bool TextField::MoveByKey(const QKeyEvent& key) {
    using Key = QKeySequence;
    const qsizetype cursor = cursorPosition();
    const qsizetype size = text().size();
    const bool selected = hasSelectedText();
    if (key.matches(Key::MoveToNextChar)) {
        // With a selection, a plain arrow goes to its edge instead of one character on: for 2 to
        // 5, right gives 5 and left gives 2.
        MoveCursor(selected ? selectionEnd() : cursor + 1, false);
    } else if (key.matches(Key::MoveToPreviousChar)) {
        MoveCursor(selected ? selectionStart() : cursor - 1, false);
    } else if (key.matches(Key::SelectNextChar)) {
        MoveCursor(cursor + 1, true);
    } else if (key.matches(Key::SelectPreviousChar)) {
        MoveCursor(cursor - 1, true);
    } else if (key.matches(Key::MoveToNextWord)) {
        MoveCursor(RunEnd(cursor), false);
    } else if (key.matches(Key::MoveToPreviousWord)) {
        MoveCursor(RunStart(cursor), false);
    } else if (key.matches(Key::SelectNextWord)) {
        MoveCursor(RunEnd(cursor), true);
    } else if (key.matches(Key::SelectPreviousWord)) {
        MoveCursor(RunStart(cursor), true);
    } else if (key.matches(Key::MoveToStartOfLine) || key.matches(Key::MoveToStartOfBlock) ||
               key.matches(Key::MoveToStartOfDocument)) {
        MoveCursor(0, false);
    } else if (key.matches(Key::MoveToEndOfLine) || key.matches(Key::MoveToEndOfBlock) ||
               key.matches(Key::MoveToEndOfDocument)) {
        MoveCursor(size, false);
    } else if (key.matches(Key::SelectStartOfLine) || key.matches(Key::SelectStartOfBlock) ||
               key.matches(Key::SelectStartOfDocument)) {
        MoveCursor(0, true);
    } else if (key.matches(Key::SelectEndOfLine) || key.matches(Key::SelectEndOfBlock) ||
               key.matches(Key::SelectEndOfDocument)) {
        MoveCursor(size, true);
    } else if (key.matches(Key::SelectAll)) {
        selectAll();
    } else {
        return false;
    }
    return true;
}

void TextField::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 opens the menu as the Menu key does, as it does elsewhere on
    // the desktop.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QPoint at(0, height());
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        contextMenuEvent(&menu);
        event->accept();
    } else if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
    } else if (MoveByKey(*event)) {
        event->accept();
    } else {
        // Typing, Backspace and Enter do nothing in a read-only field; they
        // go on to the parent as they do from a line edit.
        event->ignore();
    }
}

void TextField::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // A press soon after a double click and close to it counts as the third click;
    // mouseDoubleClickEvent sets the deadline and the place.
    if (!tripleClick_.hasExpired() &&
        (at - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    MoveCursor(PositionAt(at), event->modifiers() & Qt::ShiftModifier);
}

void TextField::mouseMoveEvent(QMouseEvent* event) {
    // Dragging past an edge moves the cursor out of view, and the view
    // follows it: that is how the mouse scrolls a line edit.
    if (event->buttons() & Qt::LeftButton)
        MoveCursor(PositionAt(event->position().toPoint()), true);
}

void TextField::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !hasSelectedText()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only some platforms, such as X11, have this second clipboard for selected text.
    if (!clipboard->supportsSelection()) return;
    try {
        clipboard->setText(selectedText(), QClipboard::Selection);
    } catch (const std::bad_alloc&) {
        emit OutOfMemory();
    }
}

void TextField::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const qsizetype size = text().size();
    if (size == 0) return;
    // A double click past the end takes the last character.
    const qsizetype character = std::min(PositionAt(at, true), size - 1);
    // RunStart looks at the character before its argument, hence the + 1. A double click on the 5
    // of "12.5+3", index 3, gives RunStart(4) = 0 and RunEnd(3) = 4, selecting "12.5".
    const qsizetype start = RunStart(character + 1);
    const qsizetype end = RunEnd(character);
    setSelection(static_cast<int>(start), static_cast<int>(end - start));
    tripleClick_.setRemainingTime(QApplication::doubleClickInterval());
    tripleClickAt_ = at;
}

void TextField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Opened from the keyboard, below the field, with its first item current,
    // so the arrows start from there and a screen reader says where it is.
    QAction* first = nullptr;
    if (event->reason() == QContextMenuEvent::Keyboard) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->isEnabled() && action->isVisible()) {
                first = action;
                break;
            }
        }
    }
    menu->popup(first != nullptr ? mapToGlobal(QPoint(0, height())) : event->globalPos());
    if (first != nullptr) menu->setActiveAction(first);
}
