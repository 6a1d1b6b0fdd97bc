#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <optional>

#include "app/GtkOpenGlOff.h"

namespace {

std::optional<QByteArray> GdkGl() {
    if (!qEnvironmentVariableIsSet("GDK_GL")) return std::nullopt;
    return qgetenv("GDK_GL");
}

// GTK's OpenGL is off only while Qt starts, and only when the user left
// GDK_GL alone; afterwards the environment is as it was.
TEST(GtkOpenGlOffTest, DisablesOnlyAnUnsetSettingAndOnlyDuringStartUp) {
    struct Case {
        int line;
        std::optional<QByteArray> before;
        std::optional<QByteArray> during;
    };
    const Case cases[] = {
        {__LINE__, std::nullopt, QByteArray("disable")},
        {__LINE__, QByteArray("always"), QByteArray("always")},
        {__LINE__, QByteArray(""), QByteArray("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.before) {
            qputenv("GDK_GL", *c.before);
        } else {
            qunsetenv("GDK_GL");
        }
        TurnGtkOpenGlOffForStartUp();
        EXPECT_EQ(GdkGl(), c.during);
        RestoreGtkOpenGlSetting();
        EXPECT_EQ(GdkGl(), c.before);
    }
    qunsetenv("GDK_GL");
}

}  // namespace
