// What "=" costs in the real window (offscreen) with the steps window closed
// and open, on entries of growing length: open, each "=" also records its
// steps and shows them. Open should cost at most twice closed.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <string>

#include "bench/WindowDriver.h"
#include "window/Unit1.h"

namespace {

// Every operator, parentheses and decimals, `symbols` long or a little less,
// as typing it from the start leaves it.
QString MixedEntry(std::int64_t symbols) {
    const std::string token = "(1.5+2)*3-4/5^2+";
    std::string entry;
    while (static_cast<std::int64_t>(entry.size() + token.size()) + 1 <= symbols) entry += token;
    entry += "1";
    return QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size()));
}

std::unique_ptr<TForm1> WindowWithEntry(std::int64_t symbols) {
    return ::WindowWithEntry(MixedEntry(symbols));
}

// Each "=" gets an entry whose last digit changed, so every field and table
// shows something new.
void Equals(benchmark::State& state, bool stepsOpen) {
    const auto form = WindowWithEntry(state.range(0));
    if (stepsOpen) {
        Button(*form, "NCaculate")->click();
        form->findChild<QAction*>(QStringLiteral("StepsAction"))->trigger();
        QApplication::processEvents();
    }
    TimeEquals(state, *form);
    state.counters["symbols"] =
        static_cast<double>(form->findChild<QLineEdit*>(QStringLiteral("InputSec"))->text().size());
}

void BM_EqualsStepsClosed(benchmark::State& state) { Equals(state, false); }
void BM_EqualsStepsOpen(benchmark::State& state) { Equals(state, true); }

}  // namespace

BENCHMARK(BM_EqualsStepsClosed)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EqualsStepsOpen)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);
