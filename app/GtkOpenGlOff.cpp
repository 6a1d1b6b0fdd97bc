#include "app/GtkOpenGlOff.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

constexpr char kGdkGl[] = "GDK_GL";
bool TurnedOff = false;

}  // namespace

void TurnGtkOpenGlOffForStartUp() {
    if (qEnvironmentVariableIsSet(kGdkGl)) return;
    TurnedOff = qputenv(kGdkGl, QByteArrayLiteral("disable"));
}

void RestoreGtkOpenGlSetting() {
    if (TurnedOff) qunsetenv(kGdkGl);
    TurnedOff = false;
}
