// What one button press, one "=" and one paste cost in the real window
// (offscreen) as the entry grows from 10 to 10^6 symbols. The press and "="
// should stay within a frame; what grows with the entry is the field's own
// layout of its text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "window/Unit1.h"

namespace {

// "1+1+...+1" of `symbols` symbols (odd counts; even ones get one fewer).
QString Ones(std::int64_t symbols) {
    std::string entry = "1";
    while (static_cast<std::int64_t>(entry.size()) + 2 <= symbols) entry += "+1";
    return QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size()));
}

QPushButton* Button(const TForm1& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

void Paste(TForm1& form, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(form.findChild<QLineEdit*>(QStringLiteral("InputSec")), Qt::Key_V,
                    Qt::ControlModifier);
}

// A shown window whose entry holds `symbols` symbols.
std::unique_ptr<TForm1> WindowWithEntry(std::int64_t symbols) {
    auto form = std::make_unique<TForm1>();
    form->show();
    Paste(*form, Ones(symbols));
    QApplication::processEvents();
    return form;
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

// Each "=" gets an entry whose last digit changed, so that it writes a new
// postfix text: a field given the text it holds does not lay it out again.
void BM_Equals(benchmark::State& state) {
    const auto form = WindowWithEntry(state.range(0));
    QPushButton* equals = Button(*form, "NCaculate");
    QPushButton* backSpace = Button(*form, "NBackSpace");
    QPushButton* digits[] = {Button(*form, "N2"), Button(*form, "N1")};
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        backSpace->click();
        digits[next]->click();
        next ^= 1;
        QApplication::processEvents();
        state.ResumeTiming();
        equals->click();
        QApplication::processEvents();
    }
    SetSymbols(state);
}

void BM_Paste(benchmark::State& state) {
    TForm1 form;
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

}  // namespace

BENCHMARK(BM_Press)->RangeMultiplier(10)->Range(10, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Equals)->RangeMultiplier(10)->Range(10, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
