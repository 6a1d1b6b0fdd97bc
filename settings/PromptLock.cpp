#include "settings/PromptLock.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace settings {

bool TakeLockPromptly(QLockFile& lock, int waitMs, QString& holder) {
    holder.clear();
    // QLockFile itself waits until a lock of another machine, of a process
    // with its holder's id and name, or one it cannot read, is 30 s old.
    qint64 pid = 0;
    QString host;
    QString application;
    bool readable = false;
    for (int look = 0; look < 2; ++look) {
        if (lock.tryLock(look == 0 ? 0 : waitMs)) return true;
        if (lock.error() != QLockFile::LockFailedError) return false;
        readable = lock.getLockInfo(&pid, &host, &application);
        const bool here = host.isEmpty() || host == QSysInfo::machineHostName();
        if (readable && !here) break;
        // Such a lock was left by an earlier process with this one's id, or
        // half written by one that ended: a live writer fills it at once.
        const bool leftOver = readable ? pid == QCoreApplication::applicationPid() : look == 1;
        if (leftOver) {
            lock.removeStaleLockFile();
            if (lock.tryLock(0)) return true;
        }
    }
    holder = readable ? QStringLiteral("process %1 on %2").arg(pid).arg(host)
                      : QStringLiteral("another process");
    return false;
}

}  // namespace settings
