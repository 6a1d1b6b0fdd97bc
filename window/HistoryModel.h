#pragma once

#include <QAbstractListModel>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "history/HistoryStore.h"
#include "window/SpokenTexts.h"

// The store's rows as a list model: a row is read and laid out only when
// the view asks for it, each field cut to what a row can show, so a million
// records, or one of ten million symbols, cost what a screenful does.
class HistoryModel : public QAbstractListModel {
public:
    // `result` gives a record's result as the list shows it.
    HistoryModel(const std::unique_ptr<history::HistoryStore>& listed,
                 std::function<std::string(const history::Record&)> result, QObject* parent)
        : QAbstractListModel(parent),
          store(listed),
          resultShown(std::move(result)),
          generation(listed->Generation()) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows);
    }

    // With `keep` rows at most, the store's newest `keep` are listed; 0
    // lists every row.
    void SetKeep(std::size_t keep) {
        if (keep == keepLast) return;
        keepLast = keep;
        Renew();
    }
    // The store's row for a row of the list, and back.
    std::size_t StoreRow(int row) const { return static_cast<std::size_t>(row) + hidden; }
    int ListRow(std::size_t storeRow) const {
        return static_cast<int>(storeRow < hidden ? 0 : storeRow - hidden);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        // A screen reader reads the line as its name, and the tooltip's
        // postfix text and time as its description.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole &&
            role != Qt::AccessibleDescriptionRole) {
            return {};
        }
        try {
            const Shown& shown = ShownRow(StoreRow(index.row()));
            // Read with where it stands, as the list's place is not seen.
            if (role == Qt::AccessibleTextRole) {
                return HistoryRowSpoken(shown.line, static_cast<std::size_t>(index.row()) + 1,
                                        rows);
            }
            return role == Qt::DisplayRole ? shown.line : shown.tip;
        } catch (const std::bad_alloc&) {
            // A row that cannot be laid out now stays blank; painting goes on.
            return {};
        }
    }

    // Qt's type-ahead (a character typed in the list) asks for the next row
    // starting with what was typed, and each row is read from the file: so
    // that a key costs a bounded time however long the history, a search
    // from one row looks at kTypeAheadRows rows at most. Other searches are
    // Qt's own.
    static constexpr int kTypeAheadRows = 10000;
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

    // Follows the store after it changed: rows added at the end are
    // inserted, anything else lays the list out again.
    void Sync() {
        if (store->Generation() != generation || store->size() < hidden + rows ||
            HiddenNow() != hidden) {
            Renew();
        } else if (store->size() > hidden + rows) {
            beginInsertRows({}, static_cast<int>(rows),
                            static_cast<int>(store->size() - hidden - 1));
            rows = store->size() - hidden;
            endInsertRows();
        }
    }

    // `count` rows were inserted into the store before row `first`.
    void Insert(std::size_t first, std::size_t count) {
        if (HiddenNow() != 0 || hidden != 0) {
            // Rows came in under the bound: the newest are listed anew.
            Renew();
            return;
        }
        if (count != 0) {
            beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
            rows += count;
            generation = store->Generation();
            cache.clear();
            endInsertRows();
        }
        Sync();
    }

    // The store was replaced: everything is listed again.
    void Renew() {
        beginResetModel();
        generation = store->Generation();
        hidden = HiddenNow();
        rows = store->size() - hidden;
        cache.clear();
        endResetModel();
    }

    // The rows are shown anew, as the settings now show them.
    void ShowAgain() {
        cache.clear();
        if (rows != 0) emit dataChanged(index(0), index(static_cast<int>(rows) - 1));
    }

private:
    struct Shown {
        QString line;
        QString tip;
    };

    // The store's oldest rows beyond the bound, which the list leaves out.
    std::size_t HiddenNow() const {
        return keepLast != 0 && store->size() > keepLast ? store->size() - keepLast : 0;
    }

    const Shown& ShownRow(std::size_t row) const;
    Shown LaidOut(std::size_t row) const;

    // The window gives it another store when the mode changes.
    const std::unique_ptr<history::HistoryStore>& store;
    std::function<std::string(const history::Record&)> resultShown;
    std::size_t rows = 0;
    std::size_t keepLast = 0;
    // The store's rows before the first listed one.
    std::size_t hidden = 0;
    std::uint64_t generation;
    mutable std::unordered_map<std::size_t, Shown> cache;
};
