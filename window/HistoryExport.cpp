#include "window/HistoryExport.h"

#include <QSaveFile>

#include "history/HistoryStore.h"
#include "history/RecordFormat.h"
#include "window/WindowTexts.h"

QString ExportHistory(const history::HistoryStore& store, const QString& path, std::size_t from) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    file.write(ExportHeaderLine().toUtf8());
    for (std::size_t row = from; row < store.size(); ++row) {
        // A row the file no longer holds as it was is left out.
        const auto record = store.At(row);
        if (!record) continue;
        const std::string line = history::FormatLine(*record);
        if (file.write(line.data(), static_cast<qint64>(line.size())) !=
            static_cast<qint64>(line.size())) {
            const QString why = file.errorString();
            file.cancelWriting();
            return why;
        }
    }
    if (!file.commit()) return file.errorString();
    return {};
}
