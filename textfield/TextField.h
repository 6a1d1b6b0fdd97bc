#pragma once

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class TextSlice;

// A read-only one-line field for texts of any length. The line edit it
// derives from keeps the text, the cursor and the selection, so everything
// that reads or selects a field as a QLineEdit goes on working; but it is set
// to show nothing, because it would shape and lay out the whole text on every
// change. This class draws, hit-tests and scrolls only the run of the text in
// view, so a change costs what the field shows, not what it holds.
class TextField : public QLineEdit {
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);

    // Keeps the first `from` characters and puts `tail` after them, the cursor
    // at the end and nothing selected: an edit at the end of a long text costs
    // the edit. Throws std::bad_alloc, leaving the text as it was, when the
    // text cannot grow.
    void ReplaceTail(qsizetype from, const QString& tail);

    // Copies the selection, however much of it is out of view, through the
    // copy filter when one is set.
    void CopySelection() const;
    // What a copy of the selection puts on the clipboard instead of it.
    void SetCopyFilter(std::function<QString(const QString&)> filter);

    // Adds `action` below the standard items of the field's context menu.
    void AddMenuAction(QAction* action);
    // The context menu: the standard items (in the toolkit's translation) and
    // then the added ones. The caller owns it.
    QMenu* CreateContextMenu();

    // The characters in view, [first, end).
    qsizetype FirstVisible() const { return first_; }
    qsizetype EndVisible() const;
    // The text position nearest to `point` (widget coordinates), in view or
    // not; and the rectangle of the character at `position` when it is in view.
    qsizetype PositionAt(const QPoint& point, bool onCharacter = false) const;
    QRect CharacterRect(qsizetype position) const;

signals:
    // A copy of the selection could not get the memory it needed.
    void OutOfMemory() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QRect LineRect() const;
    TextSlice VisibleSlice() const;
    // Moves the view so the cursor is in it, as a line edit does: the view
    // follows the cursor to either edge, and a text that fits starts at the
    // left.
    void FollowCursor();
    // FollowCursor, keeping the view where it was when memory runs out: it
    // runs inside the line edit's signals, which must not throw.
    void FollowCursorSafely();
    void ShowRightEdgeAt(qsizetype position);
    void MoveCursor(qsizetype position, bool mark);
    bool MoveByKey(const QKeyEvent& key);
    // The run of word characters (or of other characters) that ends before,
    // or starts at, `position`.
    qsizetype RunStart(qsizetype position) const;
    qsizetype RunEnd(qsizetype position) const;

    // The view: text position `first_` sits `shift_` pixels left of the line's
    // left edge.
    qsizetype first_ = 0;
    int shift_ = 0;
    QList<QPointer<QAction>> menuActions_;
    // Set while ReplaceTail makes its steps, so the view moves once.
    bool replacing_ = false;
    std::function<QString(const QString&)> copyFilter_;
    QPoint tripleClickAt_;
    QDeadlineTimer tripleClick_;
};
