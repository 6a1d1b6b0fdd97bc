// What the history costs: indexing a file of 10^3 to 3.5*10^7 records (2 GB)
// and one record of 10^7 symbols, opening the history window on them
// (widgets, index and first paint of the list) the first time and again,
// with the time until a long file's rows are all listed, Ctrl+H and Ctrl+Home
// to the oldest record, one Delete in them, and what recording adds to one
// "=" with the window closed and open. The files live in a temporary folder on the local disk
// (3.5*10^7 records take 2 GB of it while the benchmark runs).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "history/HistoryStore.h"
#include "window/Unit1.h"

namespace {

QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

// Range 0 names one record of 10^7 symbols instead of a count.
constexpr std::int64_t kOneLongRecord = 0;
constexpr std::size_t kLongSymbols = 10'000'000;

// A history file of `records` typical records, written once per size (the
// largest is written again after each Delete in it).
std::string FileOf(std::int64_t records) {
    const std::string path =
        Folder().filePath(QStringLiteral("history-%1.txt").arg(records)).toStdString();
    QFile file(QString::fromStdString(path));
    const qint64 size = records == kOneLongRecord ? 0 : records;
    if (file.exists() && file.size() >= size) return path;
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    if (records == kOneLongRecord) {
        std::string ones(kLongSymbols, '1');
        for (std::size_t i = 1; i < ones.size(); i += 2) ones[i] = '+';
        file.write(history::FormatLine({"2026-12-22T18:50:02+08:00", ones, ones, false,
                                        std::to_string(kLongSymbols / 2)})
                       .c_str());
        return path;
    }
    std::string bytes;
    for (std::int64_t i = 0; i < records; ++i) {
        const std::string n = std::to_string(i);
        bytes += history::FormatLine({"2026-12-22T18:50:02+08:00", "(" + n + "+2)*3.5",
                                      n + ",2,+,,3.5,*,", false, std::to_string((i + 2) * 7 / 2)});
        if (bytes.size() > (std::size_t{64} << 20)) {
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
            bytes.clear();
        }
    }
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

std::size_t RecordsOf(std::int64_t range) { return range == kOneLongRecord ? 1 : range; }

// Resident memory now, in MB.
double ResidentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / 1e6 : 0;
}

void Sizes(benchmark::internal::Benchmark* bench) {
    for (const std::int64_t records :
         {std::int64_t{1'000}, std::int64_t{10'000}, std::int64_t{100'000}, std::int64_t{1'000'000},
          std::int64_t{10'000'000}, std::int64_t{35'000'000}, kOneLongRecord}) {
        bench->Arg(records);
    }
}

void BM_LoadHistory(benchmark::State& state) {
    const std::string path = FileOf(state.range(0));
    for (auto _ : state) {
        history::HistoryStore store(path);
        store.Refresh();
        // A long file's middle is indexed on threads: this is until it is in.
        store.AwaitIndex();
        if (store.size() != RecordsOf(state.range(0))) std::abort();
        benchmark::DoNotOptimize(store.size());
        state.counters["MB"] = ResidentMegabytes();
    }
    state.counters["records"] = static_cast<double>(RecordsOf(state.range(0)));
}
BENCHMARK(BM_LoadHistory)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

// A calculator on the history file at `path`, shown and idle.
std::unique_ptr<TForm1> ShownCalculator(const std::string& path) {
    auto form = std::make_unique<TForm1>(nullptr, path);
    form->show();
    QApplication::processEvents();
    return form;
}

void CtrlH(TForm1& form) {
    QTest::keyClick(form.findChild<QWidget*>(QStringLiteral("InputSec")), Qt::Key_H,
                    Qt::ControlModifier);
}

QListView* ListOf(TForm1& form) {
    auto* list = form.findChild<QListView*>(QStringLiteral("HistoryList"));
    if (list == nullptr) std::abort();
    return list;
}

// Waits until the list holds all `rows` (a long file's are taken in once
// indexed); the milliseconds that took.
double Settle(QListView& list, std::size_t rows) {
    QElapsedTimer waited;
    waited.start();
    while (static_cast<std::size_t>(list.model()->rowCount()) != rows) {
        if (waited.elapsed() > 600'000) std::abort();
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return static_cast<double>(waited.nsecsElapsed()) / 1e6;
}

QListView* SettledListOf(TForm1& form, std::size_t rows) {
    QListView* list = ListOf(form);
    Settle(*list, rows);
    return list;
}

// Ctrl+H in a fresh calculator (range 1 of the second argument: the
// second Ctrl+H, once the index is built): builds the window, indexes the
// file's ends, shows the list scrolled to its end and paints it. "settled_ms"
// is the time from that paint until every row is listed.
void BM_OpenHistoryWindow(benchmark::State& state) {
    const std::string path = FileOf(state.range(0));
    const std::size_t rows = RecordsOf(state.range(0));
    const bool again = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = ShownCalculator(path);
        if (again) {
            CtrlH(*form);
            SettledListOf(*form, rows)->window()->close();
        }
        state.ResumeTiming();
        CtrlH(*form);
        QListView* list = ListOf(*form);
        list->window()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        state.counters["settled_ms"] = Settle(*list, rows);
        state.counters["MB"] = ResidentMegabytes();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenHistoryWindow)
    ->ArgsProduct({{1'000, 10'000, 100'000, 1'000'000, 10'000'000, 35'000'000, kOneLongRecord},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Ctrl+Home in the open window to the oldest record and its repaint, right
// after Ctrl+H (range 1 of the second argument: once every row is listed).
void BM_ScrollToTheOldest(benchmark::State& state) {
    const std::string path = FileOf(state.range(0));
    const std::size_t rows = RecordsOf(state.range(0));
    const bool settled = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = ShownCalculator(path);
        CtrlH(*form);
        QListView* list = settled ? SettledListOf(*form, rows) : ListOf(*form);
        list->window()->repaint();
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
        list->viewport()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        if (list->currentIndex().row() != 0) std::abort();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScrollToTheOldest)
    ->ArgsProduct({{1'000'000, 35'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One Delete of the newest record with the window open: the streamed
// rewrite and the list laid out again.
void BM_DeleteOneRecord(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = FileOf(state.range(0));
        auto form = ShownCalculator(path);
        CtrlH(*form);
        QListView* list = SettledListOf(*form, RecordsOf(state.range(0)));
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::keyClick(list, Qt::Key_Delete);
        list->window()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        state.counters["MB"] = ResidentMegabytes();
        form.reset();
        // The file lost its last record: written again for the next round.
        QFile::remove(QString::fromStdString(path));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteOneRecord)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Arg(35'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One "=" with its record appended and synced, against the same "=" with a
// history kept in memory only: the gap is what recording costs. With the
// window open on a file of 10^6 records or the long record, the gap to the
// closed window's is what the list adds.
void Equals(benchmark::State& state, const std::string& path, bool windowOpen = false,
            std::size_t rows = 0) {
    auto form = ShownCalculator(path);
    if (windowOpen) {
        CtrlH(*form);
        SettledListOf(*form, rows);
    }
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

void BM_EqualsWithTheWindowOpen(benchmark::State& state) {
    const std::string copy =
        Folder().filePath(QStringLiteral("open-%1.txt").arg(state.range(0))).toStdString();
    QFile::remove(QString::fromStdString(copy));
    QFile::copy(QString::fromStdString(FileOf(state.range(0))), QString::fromStdString(copy));
    Equals(state, copy, true, RecordsOf(state.range(0)));
    QFile::remove(QString::fromStdString(copy));
}
BENCHMARK(BM_EqualsWithTheWindowOpen)
    ->Arg(1'000'000)
    ->Arg(35'000'000)
    ->Arg(kOneLongRecord)
    ->Unit(benchmark::kMicrosecond);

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
