// What the history costs: loading a file of 10^4 to 10^6 records, opening the
// history window on 10^6 (widgets, load and first paint of the list), and
// what recording adds to one "=" (the append, synced to disk, and the list).
// The files live in a temporary folder on the local disk.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <string>

#include "history/HistoryStore.h"
#include "window/Unit1.h"

namespace {

QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

// A history file of `records` typical records, written once per size.
std::string FileOf(std::int64_t records) {
    static std::map<std::int64_t, std::string> made;
    if (auto found = made.find(records); found != made.end()) return found->second;
    const std::string path =
        Folder().filePath(QStringLiteral("history-%1.txt").arg(records)).toStdString();
    std::string bytes;
    for (std::int64_t i = 0; i < records; ++i) {
        const std::string n = std::to_string(i);
        bytes += history::FormatLine({"2026-12-22T18:50:02+08:00", "(" + n + "+2)*3.5",
                                      n + ",2,+,,3.5,*,", false, std::to_string((i + 2) * 7 / 2)});
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return made[records] = path;
}

void BM_LoadHistory(benchmark::State& state) {
    const std::string path = FileOf(state.range(0));
    for (auto _ : state) {
        history::HistoryStore store(path);
        store.Refresh();
        if (store.size() != static_cast<std::size_t>(state.range(0))) std::abort();
        benchmark::DoNotOptimize(store.size());
    }
    state.counters["records"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LoadHistory)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Ctrl+H in a fresh calculator: builds the window, reads the file, shows
// the list scrolled to its end and paints it.
void BM_OpenHistoryWindow(benchmark::State& state) {
    const std::string path = FileOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TForm1>(nullptr, path);
        form->show();
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::keyClick(form->findChild<QWidget*>(QStringLiteral("InputSec")), Qt::Key_H,
                        Qt::ControlModifier);
        auto* list = form->findChild<QListView*>(QStringLiteral("HistoryList"));
        if (list == nullptr || list->model()->rowCount() != state.range(0)) std::abort();
        list->window()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenHistoryWindow)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);

// One "=" with its record appended and synced, against the same "=" with a
// history kept in memory only: the gap is what recording costs.
void Equals(benchmark::State& state, const std::string& path) {
    auto form = std::make_unique<TForm1>(nullptr, path);
    form->show();
    for (const char* name : {"NLP", "N1", "NPlus", "N2", "NRP", "NMultiply", "N3"}) {
        form->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    QPushButton* equals = form->findChild<QPushButton*>(QStringLiteral("NCaculate"));
    QApplication::processEvents();
    for (auto _ : state) equals->click();
}

void BM_EqualsRecordedOnDisk(benchmark::State& state) {
    const std::string path = Folder().filePath(QStringLiteral("equals.txt")).toStdString();
    QFile::remove(QString::fromStdString(path));
    Equals(state, path);
}
BENCHMARK(BM_EqualsRecordedOnDisk)->Unit(benchmark::kMicrosecond);

void BM_EqualsRecordedInMemoryOnly(benchmark::State& state) { Equals(state, ""); }
BENCHMARK(BM_EqualsRecordedInMemoryOnly)->Unit(benchmark::kMicrosecond);

// The first paint of the calculator window, with a history of 10^6 records
// on disk (range 1) and with none (range 0): the history is not read.
void BM_FirstPaintOfTheCalculator(benchmark::State& state) {
    const std::string path = state.range(0) != 0
                                 ? FileOf(1'000'000)
                                 : Folder().filePath(QStringLiteral("none.txt")).toStdString();
    for (auto _ : state) {
        auto form = std::make_unique<TForm1>(nullptr, path);
        form->show();
        form->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) != 0 ? "10^6-record history" : "no history file");
}
BENCHMARK(BM_FirstPaintOfTheCalculator)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
