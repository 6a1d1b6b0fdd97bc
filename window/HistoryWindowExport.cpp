// The history window's export: the file dialog, its refusals, and the
// progress of a long export.
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <algorithm>

#include "history/HistoryStore.h"
#include "window/HistoryExport.h"
#include "window/HistoryModel.h"
#include "window/HistoryWindow.h"
#include "window/WindowTexts.h"

namespace {

// The save dialog, saying why it stays open where Qt's own says nothing
// (a name too long), and refusing the history file itself, which the export
// would replace with a file the history cannot read.
class ExportFileDialog : public QFileDialog {
public:
    ExportFileDialog(QWidget* parent, QString historyFile)
        : QFileDialog(parent, ExportHistoryTitleText(),
                      QDir::home().filePath(ExportHistoryFileName()), ExportHistoryFilterText()),
          historyFile_(std::move(historyFile)) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setObjectName(QStringLiteral("ExportDialog"));
    }

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && !Refused(this, chosen.first(), historyFile_))
            QFileDialog::accept();
    }

    // Says why `target` cannot be exported to, in a box over `parent`;
    // false when it can.
    static bool Refused(QWidget* parent, const QString& target, const QString& historyFile) {
        QString why;
        if (NameTooLong(target)) {
            why = ExportNameTooLongText(QFileInfo(target).fileName());
        } else if (NamesTheSameFile(target, historyFile)) {
            why = ExportOntoHistoryText(target);
        } else {
            return false;
        }
        QMessageBox::warning(parent, ExportHistoryTitleText(), why);
        return true;
    }

private:
    QString historyFile_;
};

}  // namespace

void THistoryWindow::Export() {
    AwaitIndex();
    if (store->size() == 0) return;
    const QString historyFile = QString::fromStdString(filePath);
    ExportFileDialog dialog(this, historyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString target = dialog.selectedFiles().first();
    // A system's own dialog answers without asking this one.
    if (ExportFileDialog::Refused(this, target, historyFile)) return;
    // Shown once the export takes a while, as a rewrite's is.
    QProgressDialog progress(ExportingHistoryText(), QString(), 0, 1000, this);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(ExportHistoryTitleText());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(100);
    progress.setAutoReset(false);
    const QString problem =
        // Under a bound, the records listed: the older ones are on their way out.
        ExportHistory(
            *store, target, model->StoreRow(0), [&progress](std::size_t done, std::size_t total) {
                progress.setValue(static_cast<int>(done * 1000 / std::max<std::size_t>(total, 1)));
            });
    progress.close();
    if (!problem.isEmpty()) {
        QMessageBox::warning(this, ExportHistoryTitleText(),
                             ExportHistoryFailedText(target, problem));
    }
}
