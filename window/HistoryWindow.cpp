#include "window/HistoryWindow.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>

#include "history/HistoryStore.h"
#include "window/HistoryExport.h"
#include "window/ResultShown.h"
#include "window/UserSettings.h"
#include "window/WindowTexts.h"

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The store's rows as a list model: a row is parsed only when the view asks
// for it, so a million records cost nothing until they scroll into view.
class HistoryModel : public QAbstractListModel {
public:
    HistoryModel(const std::unique_ptr<history::HistoryStore>& listed,
                 std::function<QString(const history::Record&)> line, QObject* parent)
        : QAbstractListModel(parent), store(listed), lineOf(std::move(line)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(store->size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
        const history::Record record = store->At(static_cast<std::size_t>(index.row()));
        if (role == Qt::DisplayRole) return lineOf(record);
        return QStringLiteral("後序表示法：%1\n時間：%2")
            .arg(FromUtf8(record.postfix), FromUtf8(record.time));
    }

    // Runs `change`, which appends one row to the store.
    template <class Change>
    void Append(Change change) {
        const int row = rowCount();
        beginInsertRows({}, row, row);
        change();
        endInsertRows();
    }

    // Runs `change`, which may change any row of the store.
    template <class Change>
    void Reset(Change change) {
        beginResetModel();
        change();
        endResetModel();
    }

    // The rows are shown anew, as they are.
    void ShowAgain() {
        if (rowCount() != 0) emit dataChanged(index(0), index(rowCount() - 1));
    }

private:
    // The window may give it a store of another mode: the pointer is followed.
    const std::unique_ptr<history::HistoryStore>& store;
    std::function<QString(const history::Record&)> lineOf;
};

THistoryWindow::THistoryWindow(const std::string& path, QWidget* calculator)
    : QWidget(calculator, Qt::Window),
      mainWindow(calculator),
      filePath(path),
      store(std::make_unique<history::HistoryStore>(path)) {
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(QStringLiteral("歷史紀錄"));
    // Closing the calculator ends the program even while this is open.
    setAttribute(Qt::WA_QuitOnClose, false);
}

THistoryWindow::~THistoryWindow() = default;

void THistoryWindow::Record(const std::string& entry, const std::string& postfix,
                            const std::string& result, bool failed) {
    FollowSettings();
    if (mode == settings::HistoryMode::kNever) return;
    const history::Record record{history::LocalTimeNow(), entry, postfix, failed, result};
    if (model == nullptr) {
        store->Add(record);
        return;
    }
    model->Append([&] { store->Add(record); });
    ShowNotice();
    list->scrollToBottom();
}

void THistoryWindow::Open() {
    FollowSettings();
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (model == nullptr) BuildWidgets();
    model->Reset([&] { store->Refresh(); });
    ShowNotice();
    if (lastGeometry.isEmpty()) {
        PlaceBesideMainWindow();
    } else {
        restoreGeometry(lastGeometry);
    }
    show();
    raise();
    activateWindow();
    list->setFocus();
    if (store->size() != 0) SelectRow(store->size() - 1);
}

void THistoryWindow::hideEvent(QHideEvent* event) {
    lastGeometry = saveGeometry();
    QWidget::hideEvent(event);
}

void THistoryWindow::BuildWidgets() {
    model = new HistoryModel(
        store, [this](const history::Record& record) { return LineOf(record, true); }, this);
    list = new QListView(this);
    list->setObjectName(QStringLiteral("HistoryList"));
    list->setAccessibleName(QStringLiteral("歷史紀錄"));
    list->setModel(model);
    // Uniform rows let the view lay out a million without asking each.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("HistoryNotice"));
    notice->setWordWrap(true);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notice->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice);
    layout->addWidget(list, 1);
    WireActions();
}

void THistoryWindow::WireActions() {
    struct Item {
        const char* name;
        const char* caption;
        QList<QKeySequence> keys;
        void (THistoryWindow::*run)();
    };
    const Item items[] = {
        {"RecallButton", "叫回算式", {Qt::Key_Return, Qt::Key_Enter}, &THistoryWindow::Recall},
        {"InsertButton", "插入結果", {Qt::Key_Insert}, &THistoryWindow::InsertResult},
        {"CopyButton", "複製", {QKeySequence::Copy}, &THistoryWindow::CopySelected},
        {"DeleteButton", "刪除", {QKeySequence::Delete}, &THistoryWindow::DeleteSelected},
        {"ClearButton", "全部清除…", {}, &THistoryWindow::ClearAll},
    };
    auto* buttons = new QHBoxLayout;
    for (const Item& item : items) {
        const QString caption = QString::fromUtf8(item.caption);
        // The same action on the list's keys, its context menu and a button.
        auto* action = new QAction(caption, list);
        action->setShortcuts(item.keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, item.run);
        list->addAction(action);
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(item.name));
        button->setAccessibleName(caption);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(button);
    }
    // Export on the list's menu and Ctrl+S, not as a button: the window
    // stays as narrow as it was, and fits beside the calculator.
    auto* exportAction = new QAction(ExportHistoryActionText(), list);
    exportAction->setObjectName(QStringLiteral("ExportAction"));
    exportAction->setShortcut(QKeySequence::Save);
    exportAction->setShortcutContext(Qt::WidgetShortcut);
    connect(exportAction, &QAction::triggered, this, &THistoryWindow::Export);
    list->addAction(exportAction);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(list, &QListView::doubleClicked, this, &THistoryWindow::Recall);
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);

    auto* close = new QAction(this);
    close->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_H), QKeySequence(Qt::Key_Escape)});
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

void THistoryWindow::ShowNotice() {
    QStringList lines;
    if (mode == settings::HistoryMode::kNever) {
        lines << HistoryNeverText();
    } else if (mode == settings::HistoryMode::kThisSession) {
        lines << HistorySessionText();
    } else if (store->SessionOnly()) {
        lines << QStringLiteral("這次啟動不保存歷史紀錄（--no-history），只列出這次的計算。");
    }
    if (const int keep = KeepLast(); keep != 0 && store->size() > static_cast<std::size_t>(keep)) {
        lines << HistoryBeyondBoundText(keep, store->size() - static_cast<std::size_t>(keep));
    }
    if (!store->ReadProblem().empty()) {
        lines << QStringLiteral("歷史紀錄無法讀取：%1").arg(FromUtf8(store->ReadProblem()));
    }
    if (!store->SaveProblem().empty()) {
        lines << QStringLiteral("歷史紀錄無法儲存：%1。這次的紀錄只留在這個視窗中。")
                     .arg(FromUtf8(store->SaveProblem()));
    }
    if (store->SkippedLines() != 0) {
        lines << QStringLiteral("紀錄檔中有 %1 行無法讀取，已略過；檔案保持原樣。")
                     .arg(store->SkippedLines());
    }
    if (!store->RewriteProblem().empty()) {
        lines << QStringLiteral("刪除的紀錄只從這個視窗移除：%1。")
                     .arg(FromUtf8(store->RewriteProblem()));
    }
    notice->setText(lines.join(QLatin1Char('\n')));
    notice->setVisible(!lines.isEmpty());
}

void THistoryWindow::PlaceBesideMainWindow() {
    resize(std::max(sizeHint().width(), 360), std::max(mainWindow->height(), 300));
    const QRect main = mainWindow->frameGeometry();
    const int gap = 8;
    QPoint at(main.right() + 1 + gap, main.top());
    if (const QScreen* screen = mainWindow->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.x() + width() > room.right()) {
            at.setX(std::max(room.left(), main.left() - gap - width()));
        }
    }
    move(at);
}

std::vector<std::size_t> THistoryWindow::SelectedRows() const {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows()) {
        rows.push_back(static_cast<std::size_t>(index.row()));
    }
    if (rows.empty() && HasCurrentRow()) {
        rows.push_back(static_cast<std::size_t>(list->currentIndex().row()));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool THistoryWindow::HasCurrentRow() const { return list->currentIndex().isValid(); }

void THistoryWindow::Recall() {
    if (!HasCurrentRow()) return;
    emit RecallRequested(
        FromUtf8(store->At(static_cast<std::size_t>(list->currentIndex().row())).entry));
}

void THistoryWindow::InsertResult() {
    if (!HasCurrentRow()) return;
    emit InsertRequested(
        ResultOf(store->At(static_cast<std::size_t>(list->currentIndex().row())), false));
}

void THistoryWindow::CopySelected() {
    QStringList lines;
    for (const std::size_t row : SelectedRows()) lines << LineOf(store->At(row), false);
    if (!lines.isEmpty()) QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void THistoryWindow::DeleteSelected() {
    if (SelectedRows().empty()) return;
    const std::vector<std::size_t> rows = WithRowsBeyondTheBound(SelectedRows());
    model->Reset([&] { store->Remove(rows); });
    ShowNotice();
    if (store->size() != 0) SelectRow(std::min(rows.front(), store->size() - 1));
}

void THistoryWindow::ClearAll() {
    if (store->size() == 0) return;
    const auto answer = QMessageBox::question(
        this, QStringLiteral("全部清除"),
        QStringLiteral("要清除全部 %1 筆歷史紀錄嗎？清除後無法復原。").arg(store->size()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    model->Reset([&] { store->Clear(); });
    ShowNotice();
}

void THistoryWindow::UseSettings(const UserSettings& now) {
    settings = &now;
    connect(&now, &UserSettings::Changed, this, [this] {
        if (model != nullptr) model->ShowAgain();
    });
}

QString THistoryWindow::ResultOf(const history::Record& record, bool grouped) const {
    // An error message is shown as it stands.
    if (record.failed || settings == nullptr) return FromUtf8(record.result);
    return FromUtf8(ShownResult(record.result, settings->Current(), grouped));
}

QString THistoryWindow::LineOf(const history::Record& record, bool grouped) const {
    return FromUtf8(record.entry) + QStringLiteral(" = ") + ResultOf(record, grouped);
}

void THistoryWindow::SetMode(settings::HistoryMode now) {
    if (now == mode) return;
    mode = now;
    // "This session" and "never" neither read nor write the file.
    const std::string place = mode == settings::HistoryMode::kAlways ? filePath : std::string();
    const auto replace = [&] { store = std::make_unique<history::HistoryStore>(place); };
    if (model == nullptr) {
        replace();
        return;
    }
    model->Reset([&] {
        replace();
        if (isVisible()) store->Refresh();
    });
    ShowNotice();
}

void THistoryWindow::FollowSettings() {
    if (settings != nullptr) SetMode(settings->Current().history);
}

int THistoryWindow::KeepLast() const {
    if (settings == nullptr || mode != settings::HistoryMode::kAlways) return 0;
    return settings->Current().keepLast;
}

std::vector<std::size_t> THistoryWindow::WithRowsBeyondTheBound(
    std::vector<std::size_t> rows) const {
    const int keep = KeepLast();
    if (keep == 0) return rows;
    // Of the rows that stay, the oldest beyond the bound go too.
    const std::size_t staying = store->size() - rows.size();
    std::size_t beyond =
        staying > static_cast<std::size_t>(keep) ? staying - static_cast<std::size_t>(keep) : 0;
    std::vector<std::size_t> all;
    std::size_t next = 0;
    for (std::size_t row = 0; row < store->size() && beyond != 0; ++row) {
        if (next < rows.size() && rows[next] == row) {
            ++next;
            continue;
        }
        all.push_back(row);
        --beyond;
    }
    all.insert(all.end(), rows.begin(), rows.end());
    std::sort(all.begin(), all.end());
    return all;
}

void THistoryWindow::OfferToDeleteSavedHistory() {
    if (filePath.empty() || !QFileInfo(QString::fromStdString(filePath)).isFile()) return;
    const auto answer =
        QMessageBox::question(this, DeleteSavedHistoryTitleText(), DeleteSavedHistoryText(),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    QFile file(QString::fromStdString(filePath));
    if (!file.remove()) {
        QMessageBox::warning(this, DeleteSavedHistoryTitleText(),
                             DeleteSavedHistoryFailedText(file.errorString()));
    }
}

void THistoryWindow::Export() {
    if (store->size() == 0) return;
    const QString target = QFileDialog::getSaveFileName(
        this, ExportHistoryTitleText(), QDir::home().filePath(ExportHistoryFileName()),
        ExportHistoryFilterText());
    if (target.isEmpty()) return;
    const QString problem = ExportHistory(*store, target);
    if (!problem.isEmpty()) {
        QMessageBox::warning(this, ExportHistoryTitleText(),
                             ExportHistoryFailedText(target, problem));
    }
}

void THistoryWindow::SelectRow(std::size_t row) {
    const QModelIndex index = model->index(static_cast<int>(row));
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index);
}
