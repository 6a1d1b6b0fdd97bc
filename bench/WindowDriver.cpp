/*
 * Drives a real calculator window through its own widgets, found by object name, for the
 * benchmarks. WindowWithEntry shows the form and pastes an entry; TimeEquals then times "=" on it.
 */
#include "bench/WindowDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

QPushButton* Button(const TForm1& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

void Paste(TForm1& form, const QString& text) {
    // This replaces whatever the clipboard held.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(form.findChild<QLineEdit*>(QStringLiteral("InputSec")), Qt::Key_V,
                    Qt::ControlModifier);
}

std::unique_ptr<TForm1> WindowWithEntry(const QString& entry) {
    auto form = std::make_unique<TForm1>(nullptr, "");
    form->show();
    Paste(*form, entry);
    QApplication::processEvents();
    return form;
}

void TimeEquals(benchmark::State& state, const TForm1& form) {
    QPushButton* equals = Button(form, "NCaculate");
    QPushButton* backSpace = Button(form, "NBackSpace");
    QPushButton* digits[] = {Button(form, "N2"), Button(form, "N1")};
    std::size_t next = 0;
    for (auto _ : state) {
        // Swapping the last symbol for 2, then 1, in turn changes the entry each round; its events
        // are handled before timing resumes, so only those of "=" count.
        state.PauseTiming();
        backSpace->click();
        digits[next]->click();
        next ^= 1;
        QApplication::processEvents();
        state.ResumeTiming();
        equals->click();
        QApplication::processEvents();
    }
}
