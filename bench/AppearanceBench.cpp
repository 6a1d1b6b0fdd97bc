// What the appearance costs in the real window (offscreen): a whole paint
// of the calculator under each theme, a change of theme with every widget
// repolished and repainted, and a step of the zoom with its relayout.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "settings/Settings.h"
#include "window/Appearance.h"
#include "window/LayoutZoom.h"
#include "window/Unit1.h"

namespace {

std::unique_ptr<TForm1> ShownWindow() {
    auto form = std::make_unique<TForm1>(nullptr, "");
    form->show();
    QApplication::processEvents();
    return form;
}

// One paint of the whole window under the theme numbered state.range(0)
// (0 the system's, 1 light, 2 dark, 3 high contrast).
void BM_Paint(benchmark::State& state) {
    const auto form = ShownWindow();
    UseTheme(static_cast<settings::Theme>(state.range(0)));
    QApplication::processEvents();
    for (auto _ : state) benchmark::DoNotOptimize(form->grab());
    UseTheme(settings::Theme::kSystem);
    QApplication::processEvents();
}
BENCHMARK(BM_Paint)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// From the system's theme to dark and back, each applied and painted.
void BM_ThemeChange(benchmark::State& state) {
    const auto form = ShownWindow();
    for (auto _ : state) {
        for (const settings::Theme theme : {settings::Theme::kDark, settings::Theme::kSystem}) {
            UseTheme(theme);
            QApplication::processEvents();
            benchmark::DoNotOptimize(form->grab());
        }
    }
}
BENCHMARK(BM_ThemeChange)->Unit(benchmark::kMillisecond);

// 100 % to 200 % and back, each laid out and painted.
void BM_ZoomStep(benchmark::State& state) {
    const auto form = ShownWindow();
    auto* client = form->findChild<QWidget*>(QStringLiteral("FormClient"));
    LayoutZoom zoom(*form, *client);
    for (auto _ : state) {
        for (const int percent : {200, 100}) {
            zoom.Apply(percent);
            QApplication::processEvents();
            benchmark::DoNotOptimize(form->grab());
        }
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

}  // namespace
