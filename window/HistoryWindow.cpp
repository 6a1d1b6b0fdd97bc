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
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

#include "history/HistoryStore.h"
#include "window/Accessibility.h"
#include "window/BoxParent.h"
#include "window/Contrast.h"
#include "window/HistoryExport.h"
#include "window/HistoryListView.h"
#include "window/ResultShown.h"
#include "window/SpokenTexts.h"
#include "window/UserSettings.h"
#include "window/WindowPlacement.h"
#include "window/WindowTexts.h"

namespace {

// How much of each field a row and its tooltip show: a little more than a
// wide row holds, so the view elides, and no record costs more to lay out.
constexpr std::size_t kShownBytes = 256;
// Rows kept laid out as text; a screenful is far fewer.
constexpr std::size_t kCachedRows = 2048;
// How often a window on a file still being indexed looks for its rows.
constexpr int kIndexWatchMs = 4;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A field as the row shows it: a control or bidi character another program
// wrote into the file is named by its code, as the refusal box does, so
// it cannot hide or turn round the text around it.
QString Spelled(const std::string& text, bool cut) {
    QString shown;
    for (const char32_t c : FromUtf8(text).toStdU32String()) {
        if (c >= 0x20 && c < 0x7f) {
            shown += QChar(static_cast<char16_t>(c));
        } else {
            shown += SpelledCharacter(c);
        }
    }
    if (cut) shown += QChar(0x2026);
    return shown;
}

// The selected rows' text legible whatever the style's highlight is
// (Fusion's blue under white is 3.4:1): 7:1 asked for, so that even the
// lighter edges of the letters stand out from it by 4.5:1.
void LegibleSelection(QWidget& list) {
    QPalette palette = list.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight,
                         WithContrast(palette.color(group, QPalette::Highlight),
                                      palette.color(group, QPalette::HighlightedText), 7));
    }
    list.setPalette(palette);
}

}  // namespace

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

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        // A screen reader reads the line as its name, and the tooltip's
        // postfix text and time as its description.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole &&
            role != Qt::AccessibleDescriptionRole) {
            return {};
        }
        try {
            const auto row = static_cast<std::size_t>(index.row());
            const Shown& shown = ShownRow(row);
            // Read with where it stands, as the list's place is not seen.
            if (role == Qt::AccessibleTextRole) return HistoryRowSpoken(shown.line, row + 1, rows);
            return role == Qt::DisplayRole ? shown.line : shown.tip;
        } catch (const std::bad_alloc&) {
            // A row that cannot be laid out now stays blank; painting goes on.
            return {};
        }
    }

    // Follows the store after it changed: rows added at the end are
    // inserted, anything else lays the list out again.
    void Sync() {
        if (store->Generation() != generation || store->size() < rows) {
            beginResetModel();
            generation = store->Generation();
            rows = store->size();
            cache.clear();
            endResetModel();
        } else if (store->size() > rows) {
            beginInsertRows({}, static_cast<int>(rows), static_cast<int>(store->size() - 1));
            rows = store->size();
            endInsertRows();
        }
    }

    // `count` rows were inserted into the store before row `first`.
    void Insert(std::size_t first, std::size_t count) {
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
        rows = store->size();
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

    const Shown& ShownRow(std::size_t row) const {
        if (const auto found = cache.find(row); found != cache.end()) return found->second;
        if (cache.size() >= kCachedRows) cache.clear();
        const history::HistoryStore::Shown record = store->ShownAt(row, kShownBytes);
        Shown shown;
        // A cut result is shown as it stands: rounding needs all of it.
        const std::string result =
            record.resultCut ? record.record.result : resultShown(record.record);
        shown.line = HistoryLineText(Spelled(record.record.entry, record.entryCut),
                                     Spelled(result, record.resultCut));
        shown.tip = HistoryRecordTip(Spelled(record.record.postfix, record.postfixCut),
                                     Spelled(record.record.time, false));
        return cache.emplace(row, std::move(shown)).first->second;
    }

    // The window gives it another store when the mode changes.
    const std::unique_ptr<history::HistoryStore>& store;
    std::function<std::string(const history::Record&)> resultShown;
    std::size_t rows = 0;
    std::uint64_t generation;
    mutable std::unordered_map<std::size_t, Shown> cache;
};

THistoryWindow::THistoryWindow(const std::string& path, QWidget* calculator)
    : QWidget(calculator, Qt::Window),
      mainWindow(calculator),
      filePath(path),
      store(std::make_unique<history::HistoryStore>(path)) {
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(HistoryWindowTitle());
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
    store->Add(record);
    model->Sync();
    // Another program replaced the file: it is being indexed again.
    WatchIndex();
    ShowNotice();
    list->scrollToBottom();
}

void THistoryWindow::Open() { Guarded(&THistoryWindow::OpenUnguarded); }

void THistoryWindow::Guarded(void (THistoryWindow::*action)()) {
    try {
        (this->*action)();
    } catch (const std::bad_alloc&) {
        // The store keeps what it had; the list follows whatever it has now.
        if (model != nullptr) model->Sync();
        emit OutOfMemory();
    }
}

void THistoryWindow::OpenUnguarded() {
    FollowSettings();
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (model == nullptr) BuildWidgets();
    store->Refresh();
    model->Sync();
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
    WatchIndex();
}

void THistoryWindow::WatchIndex() {
    if (store->Indexing() && !indexWatch->isActive()) indexWatch->start();
}

void THistoryWindow::TakeInIndexed() {
    const history::HistoryStore::Inserted inserted = store->Settle();
    if (!store->Indexing()) indexWatch->stop();
    ListInserted(inserted);
}

void THistoryWindow::AwaitIndex() {
    if (!store->Indexing()) return;
    indexWatch->stop();
    ListInserted(store->AwaitIndex());
}

void THistoryWindow::ListInserted(const history::HistoryStore::Inserted& inserted) {
    if (inserted.count == 0 && store->Indexing()) return;
    QScrollBar* bar = list->verticalScrollBar();
    const int first = bar->value();
    model->Insert(inserted.first, inserted.count);
    list->doItemsLayout();
    if (inserted.count != 0 && static_cast<std::size_t>(first) >= inserted.first) {
        bar->setValue(first + static_cast<int>(inserted.count));
    }
    ShowNotice();
}

QList<QAction*> THistoryWindow::KeyActions() {
    if (model == nullptr) BuildWidgets();
    QList<QAction*> keyed;
    for (QAction* action : list->actions() + actions()) {
        if (!action->shortcuts().isEmpty()) keyed.append(action);
    }
    return keyed;
}

void THistoryWindow::hideEvent(QHideEvent* event) {
    lastGeometry = saveGeometry();
    QWidget::hideEvent(event);
}

void THistoryWindow::BuildWidgets() {
    model = new HistoryModel(
        store, [this](const history::Record& record) { return ResultText(record, true); }, this);
    list = new HistoryListView(this);
    list->setObjectName(QStringLiteral("HistoryList"));
    list->setAccessibleName(HistoryWindowTitle());
    list->setModel(model);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LegibleSelection(*list);
    notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("HistoryNotice"));
    notice->setWordWrap(true);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notice->hide();
    indexWatch = new QTimer(this);
    indexWatch->setInterval(kIndexWatchMs);
    connect(indexWatch, &QTimer::timeout, this,
            [this] { Guarded(&THistoryWindow::TakeInIndexed); });
    announcer = new Announcer(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice);
    layout->addWidget(list, 1);
    WireActions();
}

void THistoryWindow::WireActions() {
    struct Item {
        const char* name;
        QString caption;
        QList<QKeySequence> keys;
        void (THistoryWindow::*run)();
    };
    const Item items[] = {
        {"RecallButton",
         HistoryRecallText(),
         {Qt::Key_Return, Qt::Key_Enter},
         &THistoryWindow::Recall},
        {"InsertButton", HistoryInsertText(), {Qt::Key_Insert}, &THistoryWindow::InsertResult},
        {"CopyButton", HistoryCopyText(), {QKeySequence::Copy}, &THistoryWindow::CopySelected},
        {"DeleteButton",
         HistoryDeleteText(),
         {QKeySequence::Delete},
         &THistoryWindow::DeleteSelected},
        {"ClearButton", HistoryClearText(), {}, &THistoryWindow::ClearAll},
    };
    auto* buttons = new QHBoxLayout;
    for (const Item& item : items) {
        const QString& caption = item.caption;
        // The same action on the list's keys, its context menu and a button.
        auto* action = new QAction(caption, list);
        action->setShortcuts(item.keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, [this, run = item.run] { Guarded(run); });
        list->addAction(action);
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(item.name));
        button->setAccessibleName(caption);
        if (!item.keys.isEmpty()) SetButtonKey(*button, item.keys.first().toString());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(button);
    }
    // Export on the list's menu and Ctrl+S, not as a button: the window
    // stays as narrow as it was, and fits beside the calculator.
    auto* exportAction = new QAction(ExportHistoryActionText(), list);
    exportAction->setObjectName(QStringLiteral("ExportAction"));
    exportAction->setShortcut(QKeySequence::Save);
    exportAction->setShortcutContext(Qt::WidgetShortcut);
    connect(exportAction, &QAction::triggered, this, [this] { Guarded(&THistoryWindow::Export); });
    list->addAction(exportAction);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(list, &QListView::doubleClicked, this, [this] { Guarded(&THistoryWindow::Recall); });
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);

    auto* close = new QAction(QStringLiteral("關閉"), this);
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
        lines << HistorySessionOnlyNotice();
    }
    if (const int keep = KeepLast(); keep != 0 && store->size() > static_cast<std::size_t>(keep)) {
        lines << HistoryBeyondBoundText(keep, store->size() - static_cast<std::size_t>(keep));
    }
    if (!store->ReadProblem().empty()) {
        lines << HistoryReadProblemNotice(FromUtf8(store->ReadProblem()));
    }
    if (!store->SaveProblem().empty()) {
        const QString problem = FromUtf8(store->SaveProblem());
        lines << (store->SaveWaits() ? HistorySaveWaitsNotice(problem)
                                     : HistorySaveProblemNotice(problem));
    }
    if (store->SkippedLines() != 0) {
        lines << HistorySkippedLinesNotice(static_cast<qsizetype>(store->SkippedLines()));
    }
    if (listedAgain) {
        lines << HistoryListedAgainNotice();
    }
    if (!store->RewriteProblem().empty()) {
        lines << HistoryRewriteProblemNotice(FromUtf8(store->RewriteProblem()));
    }
    notice->setText(lines.join(QLatin1Char('\n')));
    notice->setVisible(!lines.isEmpty());
}

void THistoryWindow::PlaceBesideMainWindow() {
    resize(std::max(sizeHint().width(), 360), std::max(mainWindow->height(), 300));
    PlaceBeside(*this, *mainWindow);
}

std::vector<history::HistoryStore::RowRange> THistoryWindow::SelectedRows() const {
    std::vector<history::HistoryStore::RowRange> rows;
    for (const QItemSelectionRange& range : list->selectionModel()->selection()) {
        rows.push_back(
            {static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom())});
    }
    if (rows.empty() && HasCurrentRow()) {
        const auto row = static_cast<std::size_t>(list->currentIndex().row());
        rows.push_back({row, row});
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return rows;
}

bool THistoryWindow::HasCurrentRow() const { return list->currentIndex().isValid(); }

void THistoryWindow::Recall() {
    if (!HasCurrentRow()) return;
    if (const auto record = store->At(static_cast<std::size_t>(list->currentIndex().row()))) {
        emit RecallRequested(FromUtf8(record->entry));
    }
}

void THistoryWindow::InsertResult() {
    if (!HasCurrentRow()) return;
    if (const auto record = store->At(static_cast<std::size_t>(list->currentIndex().row()))) {
        emit InsertRequested(FromUtf8(ResultText(*record, false)));
    }
}

void THistoryWindow::CopySelected() {
    AwaitIndex();
    std::string text;
    for (const auto& range : SelectedRows()) {
        for (std::size_t row = range.first; row <= range.last; ++row) {
            const auto record = store->At(row);
            if (!record) continue;
            if (!text.empty()) text += '\n';
            text += record->entry + " = " + ResultText(*record, false);
        }
    }
    if (!text.empty()) QGuiApplication::clipboard()->setText(FromUtf8(text));
}

template <class Rewrite>
void THistoryWindow::RewriteShowingProgress(Rewrite rewrite) {
    if (rewriting) return;
    rewriting = true;
    // Shown only once the rewrite takes a while; while it shows, the windows
    // repaint and no "=" can reach the file this rewrite holds locked.
    QProgressDialog progress(HistoryRewritingText(), QString(), 0, 1000, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(100);
    progress.setAutoReset(false);
    const auto report = [&progress](std::int64_t done, std::int64_t total) {
        progress.setValue(static_cast<int>(done * 1000 / std::max<std::int64_t>(total, 1)));
    };
    history::HistoryStore::Removal removal{};
    try {
        removal = rewrite(report);
    } catch (...) {
        rewriting = false;
        throw;
    }
    rewriting = false;
    listedAgain = removal == history::HistoryStore::Removal::kListChanged;
    model->Sync();
    WatchIndex();
    ShowNotice();
}

void THistoryWindow::DeleteSelected() {
    AwaitIndex();
    const auto selected = SelectedRows();
    if (selected.empty()) return;
    std::size_t count = 0;
    for (const auto& range : selected) count += range.last - range.first + 1;
    // Said once it is done: the one record's line, or how many went.
    QString deleted;
    if (count == 1) {
        if (const auto record = store->At(selected.front().first)) {
            deleted = HistoryLineText(FromUtf8(record->entry), FromUtf8(ResultText(*record, true)));
        }
    }
    const std::size_t before = store->size();
    const auto rows = WithRowsBeyondTheBound(selected);
    RewriteShowingProgress([&](const auto& report) { return store->Remove(rows, report); });
    if (store->size() != 0 && !listedAgain)
        SelectRow(std::min(rows.front().first, store->size() - 1));
    if (!listedAgain && store->size() < before) {
        AnnounceDone(HistoryDeleteText(), HistoryDeletedSpoken(SpokenPart(deleted, false), count));
    }
}

void THistoryWindow::AnnounceDone(const QString& what, const QString& text) {
    if (announcer != nullptr) announcer->Announce(QStringLiteral("%1：%2").arg(what, text));
}

void THistoryWindow::ClearAll() {
    AwaitIndex();
    if (store->size() == 0) return;
    const auto answer =
        QMessageBox::question(this, HistoryClearQuestionTitle(),
                              HistoryClearQuestion(static_cast<qsizetype>(store->size())),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    RewriteShowingProgress([&](const auto& report) { return store->Clear(report); });
}

void THistoryWindow::SelectRow(std::size_t row) {
    const QModelIndex index = model->index(static_cast<int>(row));
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index);
}

void THistoryWindow::UseSettings(const UserSettings& now) {
    settings = &now;
    connect(&now, &UserSettings::Changed, this, [this] {
        if (model == nullptr) return;
        model->ShowAgain();
        ShowNotice();
    });
}

std::string THistoryWindow::ResultText(const history::Record& record, bool grouped) const {
    if (record.failed || settings == nullptr) return record.result;
    return ShownResult(record.result, settings->Current(), grouped);
}

void THistoryWindow::SetMode(settings::HistoryMode now) {
    if (now == mode) return;
    mode = now;
    // "This session" and "never" neither read nor write the file.
    const std::string place = mode == settings::HistoryMode::kAlways ? filePath : std::string();
    store = std::make_unique<history::HistoryStore>(place);
    if (model == nullptr) return;
    indexWatch->stop();
    if (isVisible()) store->Refresh();
    model->Renew();
    WatchIndex();
    ShowNotice();
}

void THistoryWindow::FollowSettings() {
    if (settings != nullptr) SetMode(settings->Current().history);
}

int THistoryWindow::KeepLast() const {
    if (settings == nullptr || mode != settings::HistoryMode::kAlways) return 0;
    return settings->Current().keepLast;
}

std::vector<history::HistoryStore::RowRange> THistoryWindow::WithRowsBeyondTheBound(
    std::vector<history::HistoryStore::RowRange> rows) const {
    const int keep = KeepLast();
    if (keep == 0) return rows;
    std::size_t selected = 0;
    for (const auto& range : rows) selected += range.last - range.first + 1;
    // Of the rows that stay, the oldest beyond the bound go too: they are
    // taken from the gaps between the selected ranges, oldest first.
    const std::size_t staying = store->size() - selected;
    std::size_t beyond =
        staying > static_cast<std::size_t>(keep) ? staying - static_cast<std::size_t>(keep) : 0;
    std::vector<history::HistoryStore::RowRange> all;
    std::size_t next = 0;
    for (const auto& range : rows) {
        if (beyond != 0 && range.first > next) {
            const std::size_t take = std::min(beyond, range.first - next);
            all.push_back({next, next + take - 1});
            beyond -= take;
        }
        next = range.last + 1;
    }
    if (beyond != 0) all.push_back({next, next + beyond - 1});
    all.insert(all.end(), rows.begin(), rows.end());
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return all;
}

void THistoryWindow::OfferToDeleteSavedHistory() {
    if (filePath.empty() || !QFileInfo(QString::fromStdString(filePath)).isFile()) return;
    // Asked in the settings window the change was made in, which then keeps
    // the focus.
    QWidget* asker = WindowUserIsIn(this);
    const auto answer =
        QMessageBox::question(asker, DeleteSavedHistoryTitleText(), DeleteSavedHistoryText(),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        QFile file(QString::fromStdString(filePath));
        if (!file.remove()) {
            QMessageBox::warning(asker, DeleteSavedHistoryTitleText(),
                                 DeleteSavedHistoryFailedText(file.errorString()));
        }
    }
    asker->activateWindow();
}

void THistoryWindow::Export() {
    AwaitIndex();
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
