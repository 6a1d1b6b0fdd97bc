#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <cstddef>
#include <functional>

// A table of any number of rows whose cells are written only when asked
// for, a row at a time: `cells(row)` gives a row's cells, the last row
// asked for kept so its columns are written once.
class StepsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using Cells = std::function<QStringList(std::size_t row)>;

    StepsTableModel(QStringList headers, QObject* parent);

    // From now on `rows` rows, written by `cells`.
    void Reset(std::size_t rows, Cells cells);
    // Until the next Reset every cell is empty, without telling the views:
    // what wrote the cells is about to change, and Reset follows at once.
    void Suspend();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const QStringList& RowCells(int row) const;

    QStringList headers;
    std::size_t rows = 0;
    Cells cells;
    mutable int cachedRow = -1;
    mutable QStringList cached;
};
