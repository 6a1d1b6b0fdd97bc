// Presses random buttons in an offscreen calculator window, closing error
// boxes as they come, and prints the resident memory at every report: it
// must stay flat however long the run.
//   soak_run [presses=1000000] [report_every=100000]
// Exits 1 when memory grew by more than 16 MiB from the first report to the
// last.
#ifdef __linux__
#include <unistd.h>
#endif
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "window/Unit1.h"

namespace {

int BoxesClosed = 0;

// The resident memory, or -1 where it is not known: only Linux's /proc is
// read, so elsewhere the run checks nothing but that it completes.
long ResidentKiB() {
#ifdef __linux__
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#else
    return -1;
#endif
}

// "=" is the one button that can raise a box (an error of the evaluation).
void CloseTheNextBox(QObject* context) {
    QTimer::singleShot(0, context, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->done(QMessageBox::Ok);
            ++BoxesClosed;
        }
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The history and the settings go to folders of their own, never the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication application(argc, argv);
    const long presses = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long reportEvery = argc > 2 ? std::atol(argv[2]) : 100000;

    TForm1 form;
    form.show();
    const QList<QPushButton*> buttons = form.findChildren<QPushButton*>();
    QPushButton* equals = form.findChild<QPushButton*>(QStringLiteral("NCaculate"));
    std::mt19937 random(20261222);
    std::uniform_int_distribution<qsizetype> pick(0, buttons.size() - 1);

    long first = 0;
    long last = 0;
    std::printf("%10s %12s\n", "presses", "resident_KiB");
    for (long i = 1; i <= presses; ++i) {
        QPushButton* button = buttons[pick(random)];
        if (button == equals) CloseTheNextBox(&form);
        button->click();
        if (i % 64 == 0) QApplication::processEvents();
        if (i % reportEvery == 0) {
            QApplication::processEvents();
            last = ResidentKiB();
            if (first == 0) first = last;
            std::printf("%10ld %12ld\n", i, last);
            std::fflush(stdout);
        }
    }
    const long grown = last - first;
    std::printf("closed %d error boxes; grew %ld KiB from the first report to the last\n",
                BoxesClosed, grown);
    return grown > 16 * 1024 ? 1 : 0;
}
