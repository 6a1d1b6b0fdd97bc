#include "app/PaintingThread.h"

#include <QThreadPool>

void KeepOnePaintingThread() {
    QThreadPool* pool = QThreadPool::globalInstance();
    // The pieces then run one after another on it while the window's thread
    // waits; the calculator's fills are small enough not to miss the others.
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    // The first paint would start it anyway; started now it is there before.
    pool->start([] {});
}
