#pragma once

#include <QByteArray>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryStore.h"
#include "settings/Settings.h"

class Announcer;
class HistoryModel;
class QAction;
class QLabel;
class QListView;
class QPushButton;
class QTimer;
class UserSettings;

// The history window 歷史紀錄 beside the calculator: every "=" that
// calculated, oldest first, one "entry = result" line each. It records from
// the start, but reads the file and builds its widgets only when first
// opened, so the calculator's first paint never waits for it. Recall and
// insert are asked of the calculator through the two signals.
class THistoryWindow : public QWidget {
    Q_OBJECT

public:
    // `path` empty: nothing is read or written, only this session is listed.
    THistoryWindow(const std::string& path, QWidget* mainWindow);
    ~THistoryWindow() override;

    // One "=" that calculated: the entry, postfix and result texts as the
    // fields show them, or, with `failed`, the error message of the box. On
    // disk before this returns, unless the file cannot be written.
    void Record(const std::string& entry, const std::string& postfix, const std::string& result,
                bool failed);

    // Opens the window where it was last (beside the calculator the first
    // time) with the file's new records; an open window only comes to the
    // front. Ctrl+H and Escape in it close it.
    void Open();

    // The actions its keys run (recall, insert, copy, delete, close), for
    // the help. Builds the widgets if the window has never opened, without
    // reading the file.
    QList<QAction*> KeyActions();
    // Results are shown, copied and inserted as `settings` say, and listed
    // again whenever they change.
    void UseSettings(const UserSettings& settings);
    // Asks whether to delete the records saved on disk, and does.
    void OfferToDeleteSavedHistory();
    // Where records go from now on: the file (unless started without one),
    // this session's memory, or nowhere. The list starts again from what
    // the new place holds.
    void SetMode(settings::HistoryMode mode);
    // The entry of the record `back` rows from the newest (1: the newest),
    // the file read first if it has not been; nullopt when fewer records are
    // listed or its line can no longer be read. Throws std::bad_alloc.
    std::optional<std::string> EntryFromNewest(std::size_t back);
    // Saves the records waiting for another calculator's lock, as closing
    // does, for a program that ends without closing.
    void SaveWaiting();
    // Tells a screen reader, as the calculator tells a result, that `what`
    // (a recall, an insert) was done, and `text`, what the entry now is.
    void AnnounceDone(const QString& what, const QString& text);

signals:
    // Enter or a double click: this entry replaces the calculator's.
    void RecallRequested(const QString& entry);
    // This result goes at the end of the calculator's entry, as a paste.
    void InsertRequested(const QString& result);
    // Opening, Delete, clear or Copy ran out of memory and changed nothing
    // it had not finished; the calculator says so.
    void OutOfMemory();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Runs one of the window's actions; running out of memory ends only it.
    void Guarded(void (THistoryWindow::*action)());
    void OpenUnguarded();
    // Looks for the index's rows while a long file is being indexed.
    void WatchIndex();
    // Lists the lines a long file's index took in meanwhile, when it has.
    void TakeInIndexed();
    // Waits for the index to be whole, so every row is listed.
    void AwaitIndex();
    // The list follows rows the index inserted, still showing the rows it
    // showed.
    void ListInserted(const history::HistoryStore::Inserted& inserted);
    void BuildWidgets();
    void WireActions();
    void ShowNotice();
    void PlaceBesideMainWindow();
    // The selected rows as ranges; the current row when none is selected.
    std::vector<history::HistoryStore::RowRange> SelectedRows() const;
    // Runs a rewrite, with its progress shown once it takes a while.
    template <class Rewrite>
    void RewriteShowingProgress(Rewrite rewrite);
    bool HasCurrentRow() const;
    // The store's row of the list's current one (HasCurrentRow()).
    std::size_t CurrentRow() const;
    void Recall();
    void InsertResult();
    void CopySelected();
    void DeleteSelected();
    void ClearAll();
    void SelectRow(std::size_t row);
    void Export();
    // With a bound on the records kept, `rows` and the oldest other rows
    // beyond the bound, which the rewrite removing `rows` takes along.
    std::vector<history::HistoryStore::RowRange> WithRowsBeyondTheBound(
        std::vector<history::HistoryStore::RowRange> rows) const;
    int KeepLast() const;
    // The mode the settings ask for, before anything is read or written.
    void FollowSettings();
    // A record's result as the settings show it (a message as it stands),
    // and as a copy and an insert take it.
    std::string ResultText(const history::Record& record) const;
    std::string CopiedText(const history::Record& record) const;

    QWidget* mainWindow;
    const UserSettings* settings = nullptr;
    // The file given at the start; empty with --no-history.
    std::string filePath;
    settings::HistoryMode mode = settings::HistoryMode::kAlways;
    std::unique_ptr<history::HistoryStore> store;
    // Built on the first Open.
    HistoryModel* model = nullptr;
    QListView* list = nullptr;
    QLabel* notice = nullptr;
    // Looks for the index's rows while a long file is indexed.
    QTimer* indexWatch = nullptr;
    // A Delete found the file changed by another calculator and listed it
    // again instead.
    bool listedAgain = false;
    bool rewriting = false;
    // The store was read for a recall before the window first opened.
    bool readForRecall = false;
    // The records this run made, in order, for a switch to this run only.
    std::vector<history::Record> thisRun;
    QByteArray lastGeometry;
    Announcer* announcer = nullptr;
};
