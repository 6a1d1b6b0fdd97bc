#include "app/GtkOpenGlOff.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <pthread.h>
#include <unistd.h>
#endif

namespace {

constexpr char kGdkGl[] = "GDK_GL";
bool TurnedOff = false;

#ifdef Q_OS_UNIX
// The entry itself, not a copy, so a child can find it by its address.
char Entry[] = "GDK_GL=disable";

// Runs in the child of a fork (GLib's and D-Bus's spawns fork), before it
// runs another program: takes the entry out of the child's environment. Only
// moves pointers, as a child of a threaded process may.
void DropFromChild() {
    if (!TurnedOff) return;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (*entry != Entry) continue;
        for (char** rest = entry; *rest != nullptr; ++rest) rest[0] = rest[1];
        return;
    }
}

bool PutEntry() {
    static const bool registered = pthread_atfork(nullptr, nullptr, DropFromChild) == 0;
    return registered && putenv(Entry) == 0;
}
#else
bool PutEntry() { return qputenv(kGdkGl, QByteArrayLiteral("disable")); }
#endif

}  // namespace

void TurnGtkOpenGlOffForStartUp() {
    if (qEnvironmentVariableIsSet(kGdkGl)) return;
    TurnedOff = PutEntry();
}

void RestoreGtkOpenGlSetting() {
    if (TurnedOff) qunsetenv(kGdkGl);
    TurnedOff = false;
}
