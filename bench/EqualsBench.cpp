// What "=" costs: conversion, evaluation and result text on entries of
// growing length. Time per symbol should stay flat as the entry grows.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/EqualsCommand.h"
#include "engine/EqualsSteps.h"

namespace {

// An entry of at most `symbols` symbols (exactly that many for the sizes
// used here) mixing every operator, parentheses and a leading minus.
std::string MakeEntry(std::size_t symbols) {
    static const std::string tokens[] = {"(1.5+2)", "*3", "-4", "/5", "^1", "+6"};
    std::string entry = "-";
    for (std::size_t i = 0;; ++i) {
        const std::string& token = tokens[i % std::size(tokens)];
        if (entry.size() + token.size() > symbols) break;
        entry += token;
    }
    return entry;
}

void BM_Equals(benchmark::State& state) {
    const std::string entry = MakeEntry(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const std::string postfix = calc::PostfixOfEntry(entry);
        benchmark::DoNotOptimize(calc::ResultOfPostfix(postfix, "."));
    }
    state.counters["ns_per_symbol"] = benchmark::Counter(
        static_cast<double>(entry.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    state.counters["symbols"] = static_cast<double>(entry.size());
}
BENCHMARK(BM_Equals)->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The same "=" telling a recorder each step, as it runs with the steps
// window open: a recorder kept from one "=" to the next, as the window does.
void BM_EqualsRecorded(benchmark::State& state) {
    const std::string entry = MakeEntry(static_cast<std::size_t>(state.range(0)));
    calc::EqualsSteps steps(".");
    for (auto _ : state) {
        steps.Clear(entry.size(), ".");
        const std::string postfix = calc::PostfixOfEntry(entry, &steps);
        benchmark::DoNotOptimize(calc::ResultOfPostfix(postfix, ".", &steps));
    }
    state.counters["ns_per_symbol"] = benchmark::Counter(
        static_cast<double>(entry.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    state.counters["symbols"] = static_cast<double>(entry.size());
}
BENCHMARK(BM_EqualsRecorded)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

// A power costs the same whatever its exponent.
void BM_Power(benchmark::State& state) {
    const std::string entry = "1.0000001^" + std::to_string(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::ResultOfPostfix(calc::PostfixOfEntry(entry), "."));
    }
}
BENCHMARK(BM_Power)->Arg(2)->Arg(1000)->Arg(2147483647);

// A long entry whose value is one number followed by many operators, so the
// value stack grows to half the entry's length.
void BM_DeepStack(benchmark::State& state) {
    std::string entry;
    const auto terms = static_cast<std::size_t>(state.range(0)) / 2;
    for (std::size_t i = 0; i < terms; ++i) entry += "1*(";
    entry += "1";
    for (std::size_t i = 0; i < terms; ++i) entry += ")";
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::ResultOfPostfix(calc::PostfixOfEntry(entry), "."));
    }
    state.counters["symbols"] = static_cast<double>(entry.size());
}
BENCHMARK(BM_DeepStack)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
