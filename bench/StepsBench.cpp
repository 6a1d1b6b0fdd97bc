// What "=" costs in the real window (offscreen) with the steps window closed
// and open, on entries of growing length: open, each "=" also records its
// steps and shows them. Open should cost at most twice closed.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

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

QPushButton* Button(const TForm1& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

std::unique_ptr<TForm1> WindowWithEntry(std::int64_t symbols) {
    auto form = std::make_unique<TForm1>(nullptr, "");
    form->show();
    QApplication::clipboard()->setText(MixedEntry(symbols));
    QTest::keyClick(form->findChild<QLineEdit*>(QStringLiteral("InputSec")), Qt::Key_V,
                    Qt::ControlModifier);
    QApplication::processEvents();
    return form;
}

// Each "=" gets an entry whose last digit changed, so every field and table
// shows something new.
void Equals(benchmark::State& state, bool stepsOpen) {
    const auto form = WindowWithEntry(state.range(0));
    QPushButton* equals = Button(*form, "NCaculate");
    if (stepsOpen) {
        equals->click();
        form->findChild<QAction*>(QStringLiteral("StepsAction"))->trigger();
        QApplication::processEvents();
    }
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
