/*
 * Writes history records to a text file through a temporary one that replaces the target only at
 * commit, and answers two questions about a target path: whether it is another file, and whether
 * its name is too long.
 */
#include "window/HistoryExport.h"

#include <QFileInfo>
#include <QSaveFile>

#include "history/CheckedSave.h"
#include "history/HistoryStore.h"
#include "history/RecordFormat.h"
#include "window/WindowTexts.h"

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Often enough for a bar that moves, rarely enough to cost nothing.
constexpr std::size_t kRowsBetweenReports = 4096;

}  // namespace

QString ExportHistory(const history::HistoryStore& store, const QString& path, std::size_t from,
                      const ExportProgress& progress) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    file.write(ExportHeaderLine().toUtf8());
    const std::size_t end = store.size();
    // Guards the unsigned subtraction: `from` 5 with 3 records gives 0 rows, not a huge number.
    const std::size_t rows = end > from ? end - from : 0;
    for (std::size_t row = from; row < end; ++row) {
        // Counts rows passed, skipped ones included. For 5000 rows the calls report 0, 4096 and,
        // after the commit, 5000.
        if (progress && (row - from) % kRowsBetweenReports == 0) progress(row - from, rows);
        // A row the file no longer holds as it was is left out.
        const auto record = store.At(row);
        if (!record) continue;
        const std::string line = history::FormatLine(*record);
        if (file.write(line.data(), static_cast<qint64>(line.size())) !=
            static_cast<qint64>(line.size())) {
            // Read before cancelWriting(), which sets an error text of its own.
            const QString why = file.errorString();
            file.cancelWriting();
            return why;
        }
    }
    if (const std::string why = history::FlushBeforeCommit(file); !why.empty()) {
        file.cancelWriting();
        return QString::fromStdString(why);
    }
    if (!file.commit()) return file.errorString();
    if (progress) progress(rows, rows);
    return {};
}

bool NamesTheSameFile(const QString& target, const QString& other) {
    const QString canonical = QFileInfo(target).canonicalFilePath();
    if (canonical.isEmpty() || other.isEmpty()) return false;
    if (canonical == QFileInfo(other).canonicalFilePath()) return true;
#if defined(Q_OS_UNIX)
    // Hard links have different canonical paths but share device and inode, so both numbers must
    // match.
    struct stat a {};
    struct stat b {};
    return ::stat(QFile::encodeName(target).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(other).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
#else
    return false;
#endif
}

bool NameTooLong(const QString& path) {
    const QFileInfo info(path);
    qint64 longest = 255;
#if defined(Q_OS_UNIX)
    // The folder is asked because the file need not exist yet; a result of 0 or less keeps 255.
    // The name is measured in encoded bytes: 100 Chinese characters at 3 bytes each in UTF-8 make
    // 300, too long for 255.
    const long limit = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    if (limit > 0) longest = limit;
    return QFile::encodeName(info.fileName()).size() > longest;
#else
    return info.fileName().size() > longest;
#endif
}
