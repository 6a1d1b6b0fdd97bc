#pragma once

#include <QByteArray>
#include <QWidget>
#include <memory>
#include <string>

#include "settings/Settings.h"

class HistoryModel;
class QLabel;
class QListView;
class QPushButton;
class UserSettings;

namespace history {
class HistoryStore;
struct Record;
}  // namespace history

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

    // Results are shown, copied and inserted as `settings` say, and listed
    // again whenever they change.
    void UseSettings(const UserSettings& settings);
    // Asks whether to delete the records saved on disk, and does.
    void OfferToDeleteSavedHistory();
    // Where records go from now on: the file (unless started without one),
    // this session's memory, or nowhere. The list starts again from what
    // the new place holds.
    void SetMode(settings::HistoryMode mode);

signals:
    // Enter or a double click: this entry replaces the calculator's.
    void RecallRequested(const QString& entry);
    // This result goes at the end of the calculator's entry, as a paste.
    void InsertRequested(const QString& result);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void BuildWidgets();
    void WireActions();
    void ShowNotice();
    void PlaceBesideMainWindow();
    // The selected rows, in order; the current row when none is selected.
    std::vector<std::size_t> SelectedRows() const;
    bool HasCurrentRow() const;
    void Recall();
    void InsertResult();
    void CopySelected();
    void DeleteSelected();
    void ClearAll();
    void Export();
    // With a bound on the records kept, the oldest rows beyond it that a
    // rewrite removing `rows` takes along.
    std::vector<std::size_t> WithRowsBeyondTheBound(std::vector<std::size_t> rows) const;
    int KeepLast() const;
    // The mode the settings ask for, before anything is read or written.
    void FollowSettings();
    void SelectRow(std::size_t row);

    // The record's line as the list shows it, or as a copy takes it.
    QString LineOf(const history::Record& record, bool grouped) const;
    QString ResultOf(const history::Record& record, bool grouped) const;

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
    QByteArray lastGeometry;
};
