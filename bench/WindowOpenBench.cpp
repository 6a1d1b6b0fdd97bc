// Opening the calculator window next to opening a bare Qt window with the
// same widgets: whatever the calculator adds at start-up shows as the gap.
// BM_OpenCalculatorVsBare opens the two in turn in every iteration, so a
// busy machine slows both alike, and reports calculator / bare as "ratio".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>

#include "BareWindow.h"
#include "window/Unit1.h"

namespace {

template <class Make>
void OpenOnce(Make make) {
    auto window = make();
    window->show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.get());
}

std::unique_ptr<QWidget> CalculatorWindow() { return std::make_unique<TForm1>(); }

template <class Make>
void Open(benchmark::State& state, Make make) {
    for (auto _ : state) OpenOnce(make);
}

void BM_OpenCalculatorWindow(benchmark::State& state) { Open(state, CalculatorWindow); }
BENCHMARK(BM_OpenCalculatorWindow)->Unit(benchmark::kMicrosecond);

void BM_OpenBareWindow(benchmark::State& state) { Open(state, BareWindow); }
BENCHMARK(BM_OpenBareWindow)->Unit(benchmark::kMicrosecond);

template <class Make>
double SecondsToOpen(Make make) {
    const auto start = std::chrono::steady_clock::now();
    OpenOnce(make);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenCalculatorVsBare(benchmark::State& state) {
    double calculator = 0, bare = 0;
    bool calculatorFirst = true;
    for (auto _ : state) {
        // Alternating which goes first keeps any warm-up of the one before
        // from favouring either.
        if (calculatorFirst) {
            calculator += SecondsToOpen(CalculatorWindow);
            bare += SecondsToOpen(BareWindow);
        } else {
            bare += SecondsToOpen(BareWindow);
            calculator += SecondsToOpen(CalculatorWindow);
        }
        calculatorFirst = !calculatorFirst;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["calculator_us"] = calculator / iterations * 1e6;
    state.counters["bare_us"] = bare / iterations * 1e6;
    state.counters["ratio"] = calculator / bare;
}
BENCHMARK(BM_OpenCalculatorVsBare)->Unit(benchmark::kMicrosecond);

}  // namespace
