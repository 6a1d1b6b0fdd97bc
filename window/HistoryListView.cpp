/*
 * Replaces QListView's stored layout with arithmetic on two numbers: the scroll bar's value, which
 * is the first row in view, and one cached row height. Painting, hit testing, scrolling and
 * selection all derive positions from these, so the cost follows the rows in view and not the rows
 * in the model. The scroll bar must therefore keep counting rows, and the rows must share one
 * height. Several overrides call QAbstractItemView directly, passing over QListView, whose
 * versions rely on the layout that is not made here.
 */
#include "window/HistoryListView.h"

#include "window/Contrast.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

HistoryListView::HistoryListView(QWidget* parent) : QListView(parent) {
    setUniformItemSizes(true);
    // The scroll bar counts rows, so a row's place never overflows.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int HistoryListView::Rows() const {
    return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

// Measured from the first row on first use and kept until doItemsLayout() sets it back to 0. An
// empty list uses the font's height. The result is at least 1, because other methods divide by it.
int HistoryListView::RowHeight() const {
    if (rowHeight <= 0) {
        QStyleOptionViewItem option;
        const_cast<HistoryListView*>(this)->initViewItemOption(&option);
        const QModelIndex first = Rows() != 0 ? model()->index(0, 0, rootIndex()) : QModelIndex();
        rowHeight = std::max(1, itemDelegate() != nullptr && first.isValid()
                                    ? itemDelegate()->sizeHint(option, first).height()
                                    : fontMetrics().height());
    }
    return rowHeight;
}

int HistoryListView::FirstRow() const { return verticalScrollBar()->value(); }

int HistoryListView::RowsInView() const { return std::max(1, viewport()->height() / RowHeight()); }

// With first row 100 and height 20, y = 45 gives row 102. An empty list gives 0, which is no row,
// so callers must check Rows() themselves.
int HistoryListView::RowAt(int y) const {
    return std::clamp(FirstRow() + y / RowHeight(), 0, std::max(0, Rows() - 1));
}

// Rows out of view get a rectangle outside the viewport: with first row 100 and height 20, row 103
// is at y = 60 and row 98 at y = -40.
QRect HistoryListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex()) return {};
    return {0, (index.row() - FirstRow()) * RowHeight(), viewport()->width(), RowHeight()};
}

QModelIndex HistoryListView::indexAt(const QPoint& point) const {
    // Division rounds towards zero, so without this a point at y = -5 would hit the first row in
    // view. Unlike RowAt, a point below the last row yields no index.
    if (point.y() < 0) return {};
    const int row = FirstRow() + point.y() / RowHeight();
    return row < Rows() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

void HistoryListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    const int row = index.row();
    const int inView = RowsInView();
    int first = FirstRow();
    switch (hint) {
        case PositionAtTop: first = row; break;
        case PositionAtBottom: first = row - inView + 1; break;
        case PositionAtCenter: first = row - inView / 2; break;
        // Moves no further than needed: with rows 100 to 109 in view, row 105 changes nothing, row
        // 95 makes 95 the first, and row 115 makes it 106.
        case EnsureVisible:
            if (row < first) first = row;
            if (row >= first + inView) first = row - inView + 1;
            break;
    }
    // The scroll bar clamps the value to its range, so a `first` below 0 or past the end needs no
    // check above.
    verticalScrollBar()->setValue(first);
}

void HistoryListView::doItemsLayout() {
    // Reset before the base call, which updates the geometries and so needs the height measured
    // afresh, for instance after a font change.
    rowHeight = 0;
    QAbstractItemView::doItemsLayout();
}

void HistoryListView::updateGeometries() {
    const int inView = RowsInView();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(inView);
    // The largest value puts the last row at the bottom: 100 rows with 12 in view give 0 to 88.
    // When all rows fit, the range is 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, Rows() - inView));
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

// The deltas count rows here, not pixels, so the viewport is repainted instead of shifted by them.
void HistoryListView::scrollContentsBy(int, int) { viewport()->update(); }

int HistoryListView::horizontalOffset() const { return 0; }

int HistoryListView::verticalOffset() const { return FirstRow() * RowHeight(); }

QModelIndex HistoryListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int rows = Rows();
    if (rows == 0) return {};
    // Without a current row, -1 makes a step down land on row 0, while a step up starts from the
    // last row. The clamp at the end stops moves at either end instead of wrapping round.
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    int row = current;
    switch (action) {
        case MoveUp:
        case MoveLeft:
        case MovePrevious: row = current < 0 ? rows - 1 : current - 1; break;
        case MoveDown:
        case MoveRight:
        case MoveNext: row = current + 1; break;
        case MovePageUp: row = current - RowsInView(); break;
        case MovePageDown: row = current + RowsInView(); break;
        case MoveHome: row = 0; break;
        case MoveEnd: row = rows - 1; break;
    }
    return model()->index(std::clamp(row, 0, rows - 1), 0, rootIndex());
}

// Only the vertical extent counts: the rows at the top and bottom edges and those between them are
// selected whole, and edges past the last row fall back to it.
void HistoryListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
    if (Rows() == 0) return;
    const QRect rows = rect.normalized();
    const QModelIndex top = model()->index(RowAt(rows.top()), 0, rootIndex());
    const QModelIndex bottom = model()->index(RowAt(rows.bottom()), 0, rootIndex());
    selectionModel()->select(QItemSelection(top, bottom), flags);
}

QRegion HistoryListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const int first = FirstRow();
    // One past the rows that fit whole, to cover a row cut off at the bottom: a height of 250 with
    // rows of 20 holds 12 and part of a 13th.
    const int last = first + RowsInView();
    for (const QItemSelectionRange& range : selection) {
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top > bottom) continue;
        region += QRect(0, (top - first) * RowHeight(), viewport()->width(),
                        (bottom - top + 1) * RowHeight());
    }
    return region;
}

QSize HistoryListView::viewportSizeHint() const { return QAbstractItemView::viewportSizeHint(); }

void HistoryListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The selected rows' text legible whatever the palette's highlight is
    // (Fusion's blue under white is 3.4:1), under every theme: 7:1 asked for,
    // so that even the lighter edges of the letters stand out by 4.5:1.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // Changes this paint's copy of the palette, which each row's option then inherits, so the
        // contrast is worked out once per paint and not per row.
        option.palette.setColor(
            group, QPalette::Highlight,
            WithContrast(option.palette.color(group, QPalette::Highlight),
                         option.palette.color(group, QPalette::HighlightedText), 7));
    }
    const int rows = Rows();
    // Only rows touching the area to repaint are drawn. RowAt gives 0 for an empty list, where
    // `last` is -1 and the loop does not run.
    const int first = RowAt(event->rect().top());
    const int last = std::min(rows - 1, RowAt(event->rect().bottom()));
    const QModelIndex current = currentIndex();
    for (int row = first; row <= last && rows != 0; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        QStyleOptionViewItem item = option;
        item.rect = visualRect(index);
        if (selectionModel()->isSelected(index)) item.state |= QStyle::State_Selected;
        if (index == current && hasFocus()) item.state |= QStyle::State_HasFocus;
        itemDelegate()->paint(&painter, item, index);
    }
}

// QListView tells assistive technology of a move by the row's place in its
// own layout, which this view never makes: told so, a screen reader reads
// no row. The row's number is its place here.
void HistoryListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Without the focus nothing is told here; focusInEvent reports the row once the list gets it.
    if (current.isValid() && hasFocus()) TellFocusedRow(current.row());
    QAbstractItemView::currentChanged(current, previous);
}

void HistoryListView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // Told only of the list, a screen reader says "a list of 5 items" and
    // not the row the user is on. Qt tells of the list after this handler,
    // so the row is told once that is done.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && currentIndex().isValid()) TellFocusedRow(currentIndex().row());
        },
        Qt::QueuedConnection);
}

void HistoryListView::TellFocusedRow(int row) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}

void HistoryListView::selectionChanged(const QItemSelection& selected,
                                       const QItemSelection& deselected) {
    const auto tell = [this](const QItemSelection& rows, QAccessible::Event change) {
        if (!QAccessible::isActive() || rows.isEmpty()) return;
        QAccessibleEvent event(this, change);
        // A change is announced by the first row of its first range only, so selecting a long
        // range sends one event and not one per row.
        event.setChild(rows.first().top());
        QAccessible::updateAccessibility(&event);
    };
    tell(selected, QAccessible::SelectionAdd);
    tell(deselected, QAccessible::SelectionRemove);
    QAbstractItemView::selectionChanged(selected, deselected);
}
