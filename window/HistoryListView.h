#pragma once

#include <QListView>

// The history window's list: any number of rows of one height, of which it
// lays out, paints and hit-tests only those in view. QListView keeps a
// position for every row (4 bytes each, laid out in one pass), which at tens
// of millions of rows is more than the records' own index; this keeps the
// list's behaviour (keys, selection, accessibility) and drops that.
class HistoryListView : public QListView {
    Q_OBJECT

public:
    explicit HistoryListView(QWidget* parent);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    QSize viewportSizeHint() const override;

private:
    // Tells assistive technology that `row` has the focus.
    void TellFocusedRow(int row);
    int Rows() const;
    int RowHeight() const;
    // The first row in view, and how many fit.
    int FirstRow() const;
    int RowsInView() const;
    // The row at viewport height `y`, clamped to the rows there are.
    int RowAt(int y) const;

    mutable int rowHeight = 0;
};
