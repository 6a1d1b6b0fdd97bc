// Opening the calculator window next to opening a bare Qt window with the
// same widgets: whatever the calculator adds at start-up shows as the gap.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "window/Unit1.h"

namespace {

// 4 labels, 4 fields, a panel with 2 group boxes and 21 buttons in a scroll
// area, with the calculator's font, captions and places.
std::unique_ptr<QWidget> BareWindow() {
    auto window = std::make_unique<QWidget>();
    window->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    window->setWindowTitle(QStringLiteral("計算機"));
    auto* layout = new QVBoxLayout(window.get());
    auto* scroller = new QScrollArea(window.get());
    layout->addWidget(scroller);
    auto* client = new QWidget;
    client->setMinimumSize(281, 329);
    const QString captions[] = {QStringLiteral("請輸入算式　"), QStringLiteral("狀態    "),
                                QStringLiteral("後序表示法    "), QStringLiteral("運算值　")};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(captions[i], client);
        label->setGeometry(0, 40 * i, 72, 13);
        auto* field = new QLineEdit(QStringLiteral("0"), client);
        field->setGeometry(0, 40 * i + 16, 281, 21);
        field->setReadOnly(true);
        label->setBuddy(field);
    }
    auto* panel = new QFrame(client);
    panel->setGeometry(0, 168, 281, 161);
    for (int box = 0; box < 2; ++box) {
        auto* group = new QGroupBox(panel);
        group->setGeometry(8 + 136 * box, 8, 129, 145);
        for (int i = 0; i < (box == 0 ? 11 : 10); ++i) {
            auto* button = new QPushButton(QString::number(i), group);
            button->setGeometry(8 + 40 * (i % 3), 16 + 32 * (i / 3), 33, 25);
        }
    }
    scroller->setWidget(client);
    window->resize(284, 333);
    return window;
}

template <class Make>
void Open(benchmark::State& state, Make make) {
    for (auto _ : state) {
        auto window = make();
        window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.get());
    }
}

void BM_OpenCalculatorWindow(benchmark::State& state) {
    Open(state, [] { return std::make_unique<TForm1>(); });
}
BENCHMARK(BM_OpenCalculatorWindow)->Unit(benchmark::kMicrosecond);

void BM_OpenBareWindow(benchmark::State& state) { Open(state, BareWindow); }
BENCHMARK(BM_OpenBareWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
