// What one button press, one undo or redo, one "=" and one paste cost in the real window
// (offscreen) as the entry grows from 10 to 10^7 symbols, beside what "="
// costs the engine alone on the same entries. A press should cost the same
// at every length; "=" and a paste what the engine's linear work costs.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <string>

#include <sys/resource.h>

#include "engine/EqualsCommand.h"

#include "bench/WindowDriver.h"
#include "window/Unit1.h"

namespace {

// "1+1+...+1" of `symbols` symbols (odd counts; even ones get one fewer).
QString Ones(std::int64_t symbols) {
    std::string entry = "1";
    while (static_cast<std::int64_t>(entry.size()) + 2 <= symbols) entry += "+1";
    return QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size()));
}

std::string OnesAscii(std::int64_t symbols) { return Ones(symbols).toStdString(); }

// A shown window whose entry holds `symbols` symbols.
std::unique_ptr<TForm1> WindowWithEntry(std::int64_t symbols) {
    return ::WindowWithEntry(Ones(symbols));
}

void SetSymbols(benchmark::State& state) {
    state.counters["symbols"] = static_cast<double>(state.range(0));
}

// "+" and BackSpace in turn, so the entry keeps its length; one press each.
void BM_Press(benchmark::State& state) {
    const auto form = WindowWithEntry(state.range(0));
    QPushButton* presses[] = {Button(*form, "NPlus"), Button(*form, "NBackSpace")};
    std::size_t next = 0;
    for (auto _ : state) {
        presses[next]->click();
        next ^= 1;
        QApplication::processEvents();
    }
    SetSymbols(state);
}

// "=" in the window, each on an entry whose last digit changed.
void BM_Equals(benchmark::State& state) {
    const auto form = WindowWithEntry(state.range(0));
    TimeEquals(state, *form);
    SetSymbols(state);
}

// "=" without the window: conversion, evaluation and the result text.
void BM_EqualsEngineAlone(benchmark::State& state) {
    const std::string entry = OnesAscii(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::ResultOfPostfix(calc::PostfixOfEntry(entry), "."));
    }
    SetSymbols(state);
}

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The memory one paste needs over the shown, empty window, in bytes per
// pasted symbol: the growth of the process's peak resident size, the pasted
// text itself included. Registered first, so no earlier benchmark has
// raised the peak already.
void BM_PastePeakMemory(benchmark::State& state) {
    TForm1 form(nullptr, "");
    form.show();
    QApplication::processEvents();
    const long before = PeakResidentKilobytes();
    for (auto _ : state) {
        Paste(form, Ones(state.range(0)));
        QApplication::processEvents();
    }
    state.counters["bytes_per_symbol"] = static_cast<double>(PeakResidentKilobytes() - before) *
                                         1024.0 / static_cast<double>(state.range(0));
    SetSymbols(state);
}

void BM_Paste(benchmark::State& state) {
    TForm1 form(nullptr, "");
    form.show();
    const QString text = Ones(state.range(0));
    QPushButton* clear = Button(form, "NClearAll");
    for (auto _ : state) {
        Paste(form, text);
        QApplication::processEvents();
        state.PauseTiming();
        clear->click();
        state.ResumeTiming();
    }
    SetSymbols(state);
}

// Ctrl+Z and Ctrl+Y in turn after a "+": each undoes or redoes one press,
// which should cost the same at every length.
void BM_UndoRedo(benchmark::State& state) {
    const auto form = WindowWithEntry(state.range(0));
    Button(*form, "NPlus")->click();
    QAction* steps[] = {form->findChild<QAction*>(QStringLiteral("UndoEntryAction")),
                        form->findChild<QAction*>(QStringLiteral("RedoEntryAction"))};
    std::size_t next = 0;
    for (auto _ : state) {
        steps[next]->trigger();
        next ^= 1;
        QApplication::processEvents();
    }
    SetSymbols(state);
}

}  // namespace

BENCHMARK(BM_PastePeakMemory)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Press)->RangeMultiplier(10)->Range(10, 10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedo)->RangeMultiplier(10)->Range(10, 10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Equals)->RangeMultiplier(10)->Range(10, 10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EqualsEngineAlone)
    ->RangeMultiplier(10)
    ->Range(10, 10000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste)->RangeMultiplier(10)->Range(1000, 10000000)->Unit(benchmark::kMillisecond);
