/*
 * Records calculations from the start and, once opened, lists them in a window for recall,
 * copying, deletion and clearing. Records go to the store, and the model presents its rows to the
 * list; model, widgets and timer stay null until BuildWidgets, so Record and SetMode test model
 * before touching them. After the store changes, the model must follow through Sync, Insert or
 * Renew before a row is selected. Store rows and list rows differ by the rows a bound hides, and
 * SelectedRows, CurrentRow and SelectRow convert between them. Record, Open and EntryFromNewest
 * follow the settings first, which can replace the store.
 */
#include "window/HistoryWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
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
#include <utility>

#include "history/HistoryBound.h"
#include "history/HistoryFile.h"
#include "history/HistoryModes.h"
#include "history/HistoryStore.h"
#include "settings/UserSettings.h"
#include "window/Accessibility.h"
#include "window/BoxParent.h"
#include "window/HistoryListView.h"
#include "window/HistoryModel.h"
#include "window/ResultShown.h"
#include "window/SpokenTexts.h"
#include "window/WindowPlacement.h"
#include "window/WindowTexts.h"

namespace {

// How often a window on a file still being indexed looks for its rows.
constexpr int kIndexWatchMs = 4;

QString FromUtf8(const std::string& text) {
    // The length is passed along, so a zero byte inside a record does not end the text early.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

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

void THistoryWindow::SaveWaiting() {
    if (store != nullptr) store->SaveWaiting();
}

void THistoryWindow::Record(const std::string& entry, const std::string& postfix,
                            const std::string& result, bool failed) {
    // Must come before the mode is tested and the store used, as it can change both.
    FollowSettings();
    if (!history::RecordsCalculations(mode)) return;
    const history::Record record{history::LocalTimeNow(), entry, postfix, failed, result};
    // Kept whatever the store does with it, so SetMode can list it later. A calculation made while
    // the mode records nothing has already returned above and is not listed by such a switch.
    thisRun.push_back(record);
    // Without a model there is no list, notice or timer either, and the steps below would use null
    // pointers.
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

// Catches only std::bad_alloc; any other exception passes through. The action may have changed the
// store before it threw, so the model is synced before the signal goes out.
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
    // The store is read before the model syncs, and both come before the selection below, which
    // needs the newest row to be in the list.
    store->Refresh();
    model->Sync();
    ShowNotice();
    // Empty until the window has been hidden once, as hideEvent fills it.
    if (lastGeometry.isEmpty()) {
        PlaceBesideMainWindow();
    } else {
        restoreGeometry(lastGeometry);
    }
    show();
    raise();
    activateWindow();
    list->setFocus();
    // Store rows run from oldest to newest, so the last is the newest; an empty store has no row
    // to select.
    if (store->size() != 0) SelectRow(store->size() - 1);
    WatchIndex();
}

void THistoryWindow::WatchIndex() {
    // An active timer is left alone, since starting it again would restart its interval.
    if (store->Indexing() && !indexWatch->isActive()) indexWatch->start();
}

// One tick of indexWatch. Indexing is asked after Settle, so a tick that finds the index finished
// also stops the timer.
void THistoryWindow::TakeInIndexed() {
    const history::HistoryStore::Inserted inserted = store->Settle();
    if (!store->Indexing()) indexWatch->stop();
    ListInserted(inserted);
}

// Actions working on row numbers call this first: rows the index inserts later would shift the
// numbers they had gathered. The timer is stopped because the rows it would have fetched are taken
// in here.
void THistoryWindow::AwaitIndex() {
    if (!store->Indexing()) return;
    indexWatch->stop();
    ListInserted(store->AwaitIndex());
}

void THistoryWindow::ListInserted(const history::HistoryStore::Inserted& inserted) {
    // With nothing new and the index still running there is nothing to show. Once indexing has
    // ended, the model and notice are brought up to date even without new rows.
    if (inserted.count == 0 && store->Indexing()) return;
    QScrollBar* bar = list->verticalScrollBar();
    const int first = bar->value();
    model->Insert(inserted.first, inserted.count);
    // Laid out at once, so the scroll bar's range already covers the new rows; otherwise setValue
    // below could be clamped to the old maximum.
    list->doItemsLayout();
    // Rows inserted at or above the top visible row push it down, so the bar moves by as many.
    // With row 40 on top and 1000 rows inserted at 0, it goes to 1040. Rows inserted further down
    // leave it alone.
    if (inserted.count != 0 && static_cast<std::size_t>(first) >= inserted.first) {
        bar->setValue(first + static_cast<int>(inserted.count));
    }
    ShowNotice();
}

QList<QAction*> THistoryWindow::KeyActions() {
    if (model == nullptr) BuildWidgets();
    QList<QAction*> keyed;
    // Takes the list's actions and the window's own; clearing has no shortcut and drops out here.
    for (QAction* action : list->actions() + actions()) {
        if (!action->shortcuts().isEmpty()) keyed.append(action);
    }
    return keyed;
}

void THistoryWindow::hideEvent(QHideEvent* event) {
    // Read back by OpenUnguarded, so the next opening restores this place and size.
    lastGeometry = saveGeometry();
    QWidget::hideEvent(event);
}

void THistoryWindow::BuildWidgets() {
    // The model holds a reference to the store pointer, not to the store, so it sees the new store
    // after SetMode replaces it. ResultText gives it each result under the current settings.
    model = new HistoryModel(
        store, [this](const history::Record& record) { return ResultText(record); }, this);
    list = new HistoryListView(this);
    list->setObjectName(QStringLiteral("HistoryList"));
    list->setAccessibleName(HistoryWindowTitle());
    model->SetKeep(static_cast<std::size_t>(KeepLast()));
    list->setModel(model);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    // Last, because it adds actions to the list and a button row to the layout made above.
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
        // The keys work only while the list itself has the focus; elsewhere in the window they
        // keep their usual meaning.
        action->setShortcutContext(Qt::WidgetShortcut);
        // The member pointer is copied into the lambda, since the items array is gone by the time
        // the action runs.
        connect(action, &QAction::triggered, this, [this, run = item.run] { Guarded(run); });
        list->addAction(action);
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(item.name));
        button->setAccessibleName(caption);
        // A button is given only the first of its action's keys: Return, not Enter, for recall.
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

    auto* close = new QAction(HistoryCloseActionText(), this);
    close->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_H), QKeySequence(Qt::Key_Escape)});
    // Unlike the list's actions, this one works wherever the focus is in the window, and it stays
    // out of the list's context menu because it belongs to the window.
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

// Builds the notice anew from the present state, one line for each condition that holds, and hides
// the label when none does. Callers run it after the store, mode or bound may have changed.
void THistoryWindow::ShowNotice() {
    QStringList lines;
    if (mode == settings::HistoryMode::kNever) {
        lines << HistoryNeverText();
    } else if (mode == settings::HistoryMode::kThisSession) {
        lines << HistorySessionText();
    } else if (store->SessionOnly()) {
        lines << HistorySessionOnlyNotice();
    }
    // With a bound of 100 and 130 stored records, the text is given 100 and 30.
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
    // As tall as the calculator but at least 300, and at least 360 wide.
    resize(std::max(sizeHint().width(), 360), std::max(mainWindow->height(), 300));
    PlaceBeside(*this, *mainWindow);
}

// Ranges are inclusive at both ends and in store rows: with 30 rows hidden, list rows 2 to 4
// become 32 to 34. Empty when nothing is selected and there is no current row.
std::vector<history::HistoryStore::RowRange> THistoryWindow::SelectedRows() const {
    std::vector<history::HistoryStore::RowRange> rows;
    for (const QItemSelectionRange& range : list->selectionModel()->selection()) {
        rows.push_back({model->StoreRow(range.top()), model->StoreRow(range.bottom())});
    }
    if (rows.empty() && HasCurrentRow()) {
        const std::size_t row = CurrentRow();
        rows.push_back({row, row});
    }
    // The selection keeps its ranges in no promised order. Sorted, copied lines follow the list
    // and the front range holds the lowest row, which DeleteSelected relies on.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return rows;
}

bool THistoryWindow::HasCurrentRow() const { return list->currentIndex().isValid(); }

// Call only when HasCurrentRow() holds: an invalid index has row -1, which would turn into a huge
// unsigned number.
std::size_t THistoryWindow::CurrentRow() const {
    return model->StoreRow(list->currentIndex().row());
}

void THistoryWindow::Recall() {
    if (!HasCurrentRow()) return;
    // A row that cannot be read gives no record, and then no signal is sent.
    if (const auto record = store->At(CurrentRow())) {
        emit RecallRequested(FromUtf8(record->entry));
    }
}

void THistoryWindow::InsertResult() {
    if (!HasCurrentRow()) return;
    if (const auto record = store->At(CurrentRow())) {
        emit InsertRequested(FromUtf8(CopiedText(*record)));
    }
}

void THistoryWindow::CopySelected() {
    AwaitIndex();
    std::string text;
    for (const auto& range : SelectedRows()) {
        for (std::size_t row = range.first; row <= range.last; ++row) {
            const auto record = store->At(row);
            // Rows that cannot be read are left out. The line break goes before each later line,
            // so the text has none at its end.
            if (!record) continue;
            if (!text.empty()) text += '\n';
            text += record->entry + " = " + CopiedText(*record);
        }
    }
    // When no row could be read, the clipboard keeps what it had.
    if (!text.empty()) QGuiApplication::clipboard()->setText(FromUtf8(text));
}

template <class Rewrite>
void THistoryWindow::RewriteShowingProgress(Rewrite rewrite) {
    // Setting the value of a modal progress dialog processes events, so another action could get
    // here while a rewrite is still running; it is turned away.
    if (rewriting) return;
    rewriting = true;
    // Shown only once the rewrite takes a while; while it shows, the windows
    // repaint and no "=" can reach the file this rewrite holds locked.
    QProgressDialog progress(HistoryRewritingText(), QString(), 0, 1000, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(100);
    // Reaching the maximum does not reset the dialog while the rewrite is still finishing; it goes
    // away when this function returns.
    progress.setAutoReset(false);
    const auto report = [&progress](std::int64_t done, std::int64_t total) {
        // Scaled to thousandths, so large totals fit the dialog's int: 3 of 8 gives 375. A total
        // of 0 is taken as 1 to avoid dividing by zero.
        progress.setValue(static_cast<int>(done * 1000 / std::max<std::int64_t>(total, 1)));
    };
    history::HistoryStore::Removal removal{};
    try {
        removal = rewrite(report);
    } catch (...) {
        // Cleared before the exception travels on to Guarded; left set, it would turn away every
        // later delete or clear.
        rewriting = false;
        throw;
    }
    rewriting = false;
    // Set before ShowNotice, which shows a line for it, and read by DeleteSelected afterwards.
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
    // Both ends count: ranges 3 to 5 and 9 to 9 make 4. Rows added for the bound are not in this
    // number.
    for (const auto& range : selected) count += range.last - range.first + 1;
    // Said once it is done: the one record's line, or how many went.
    QString deleted;
    if (count == 1) {
        // The line is read now, as the record is gone after the rewrite.
        if (const auto record = store->At(selected.front().first)) {
            deleted = HistoryLineText(FromUtf8(record->entry), FromUtf8(ResultText(*record)));
        }
    }
    const std::size_t before = store->size();
    const auto rows = WithRowsBeyondTheBound(selected);
    RewriteShowingProgress([&](const auto& report) { return store->Remove(rows, report); });
    // Selects the row that moved into the deleted one's place, or the last row if none did:
    // deleting row 9 of 10 leaves 9 rows, and row 8 is selected.
    if (store->size() != 0 && !listedAgain)
        SelectRow(std::min(rows.front().first, store->size() - 1));
    // Announced only when the store really shrank, so a delete that removed nothing is not
    // reported as done.
    if (!listedAgain && store->size() < before) {
        AnnounceDone(HistoryDeleteText(), HistoryDeletedSpoken(SpokenPart(deleted, false), count));
    }
}

void THistoryWindow::AnnounceDone(const QString& what, const QString& text) {
    // Both texts go into one arg call, so a percent sign with a digit in the first is not taken
    // for a place marker. Before the widgets are built there is no announcer, and nothing is said.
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

// The row must already be in the model, so Sync comes first. A store row hidden by the bound
// selects the first listed row instead.
void THistoryWindow::SelectRow(std::size_t row) {
    const QModelIndex index = model->index(model->ListRow(row));
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index);
}

void THistoryWindow::UseSettings(const UserSettings& now) {
    // Only the address is kept, so the settings object must outlive its use here.
    settings = &now;
    connect(&now, &UserSettings::Changed, this, [this] {
        if (model == nullptr) return;
        // Lists again only if the bound changed; ShowAgain then drops the cached texts, as another
        // setting may alter how results read.
        model->SetKeep(static_cast<std::size_t>(KeepLast()));
        model->ShowAgain();
        ShowNotice();
    });
}

std::string THistoryWindow::ResultText(const history::Record& record) const {
    if (record.failed || settings == nullptr) return record.result;
    return ShownResult(record.result, settings->Current());
}

std::string THistoryWindow::CopiedText(const history::Record& record) const {
    if (record.failed || settings == nullptr) return record.result;
    return CopyOfResult(record.result, settings->Current());
}

void THistoryWindow::SetMode(settings::HistoryMode now) {
    if (now == mode) return;
    mode = now;
    store = std::make_unique<history::HistoryStore>(history::StorePathFor(mode, filePath));
    // The new store has not been read, so EntryFromNewest must read it again before the window is
    // built.
    readForRecall = false;
    // This run's calculations stay listed when only this run is kept.
    if (mode == settings::HistoryMode::kThisSession) {
        for (const history::Record& record : thisRun) store->Add(record);
    }
    if (model == nullptr) return;
    // The timer was watching the old store's index; WatchIndex below starts it again if the new
    // store needs it.
    indexWatch->stop();
    if (isVisible()) store->Refresh();
    model->SetKeep(static_cast<std::size_t>(KeepLast()));
    // Renew and not Sync: Sync compares generation and size with the last ones seen, and those
    // belonged to another store.
    model->Renew();
    WatchIndex();
    ShowNotice();
}

std::optional<std::string> THistoryWindow::EntryFromNewest(std::size_t back) {
    FollowSettings();
    // Until the window opens, the store holds only this run's records.
    if (model == nullptr && !readForRecall) {
        store->Refresh();
        readForRecall = true;
    }
    // Keeps the subtraction below from wrapping. With 50 records, 1 reads row 49, 50 reads row 0,
    // and 51 gives nullopt.
    if (back == 0 || back > store->size()) return std::nullopt;
    // Under a bound, only the records listed.
    if (const int keep = KeepLast(); keep != 0 && back > static_cast<std::size_t>(keep)) {
        return std::nullopt;
    }
    const std::optional<history::Record> record = store->At(store->size() - back);
    if (!record) return std::nullopt;
    return record->entry;
}

void THistoryWindow::FollowSettings() {
    if (settings != nullptr) SetMode(settings->Current().history);
}

// 0 means no bound. The answer depends on the mode as well as the setting, so SetMode changes the
// mode before asking.
int THistoryWindow::KeepLast() const {
    if (settings == nullptr) return 0;
    return history::BoundFor(mode, settings->Current().keepLast);
}

std::vector<history::HistoryStore::RowRange> THistoryWindow::WithRowsBeyondTheBound(
    std::vector<history::HistoryStore::RowRange> rows) const {
    return history::WithRowsBeyondTheBound(std::move(rows), store->size(), KeepLast());
}

void THistoryWindow::OfferToDeleteSavedHistory() {
    // Goes by the file given at the start, not by the present mode, so saved records can be
    // deleted even while none are being saved.
    if (filePath.empty() || !QFileInfo(QString::fromStdString(filePath)).isFile()) return;
    // Asked in the settings window the change was made in, which then keeps
    // the focus.
    QWidget* asker = WindowUserIsIn(this);
    const auto answer =
        QMessageBox::question(asker, DeleteSavedHistoryTitleText(), DeleteSavedHistoryText(),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        // An empty text means the file was deleted; otherwise it is the reason shown in the
        // warning.
        if (const std::string problem = history::DeleteHistoryFile(filePath); !problem.empty()) {
            QMessageBox::warning(asker, DeleteSavedHistoryTitleText(),
                                 DeleteSavedHistoryFailedText(FromUtf8(problem)));
        }
    }
    asker->activateWindow();
}
