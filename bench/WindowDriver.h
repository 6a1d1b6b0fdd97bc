#pragma once

// What the benchmarks of the real window (offscreen) do to it.
#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QString>
#include <memory>

#include "window/Unit1.h"

// The button of `form` with that object name.
QPushButton* Button(const TForm1& form, const char* name);

// Pastes `text` into the entry with Ctrl+V, as a user does.
void Paste(TForm1& form, const QString& text);

// A shown window whose entry holds `entry`, pasted.
std::unique_ptr<TForm1> WindowWithEntry(const QString& entry);

// Times one "=" an iteration. Between them, untimed, the entry's last digit
// changes, so that each "=" writes new fields: a field given the text it
// holds does not lay it out again.
void TimeEquals(benchmark::State& state, const TForm1& form);
