#include "window/StepsTableModel.h"

#include <limits>
#include <utility>

#include "window/StepsText.h"

StepsTableModel::StepsTableModel(QStringList columnHeaders, QObject* parent)
    : QAbstractTableModel(parent), headers(std::move(columnHeaders)) {}

void StepsTableModel::Reset(std::size_t rowCount, Cells rowCells) {
    beginResetModel();
    rows = rowCount;
    cells = std::move(rowCells);
    cachedRow = -1;
    cached.clear();
    endResetModel();
}

void StepsTableModel::Suspend() {
    cells = nullptr;
    cachedRow = -1;
    cached.clear();
}

int StepsTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // A view counts rows in int; beyond that the last rows are not listed
    // (they are still copied).
    constexpr auto kMost = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(rows < kMost ? rows : kMost);
}

int StepsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers.size());
}

const QStringList& StepsTableModel::RowCells(int row) const {
    if (row != cachedRow) {
        cached = cells(static_cast<std::size_t>(row));
        cachedRow = row;
    }
    return cached;
}

QVariant StepsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !cells) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    const QString& cell = RowCells(index.row()).value(index.column());
    // A cell's text is as long as its stack or output; what a view lays out
    // or a screen reader reads is cut, the copy takes it whole. The view
    // shapes all of a text to elide it, so it gets no more than a wide
    // screen shows.
    switch (role) {
        case Qt::DisplayRole: return CellInView(cell, 160);
        case Qt::ToolTipRole: return CellInView(cell, 400);
        default: return CellInView(cell, 2000);
    }
}

QVariant StepsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return headers.value(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return {};
}
