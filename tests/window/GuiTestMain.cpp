// One QApplication for every window test, on the offscreen platform so the
// tests need no display.
#include <gtest/gtest.h>

#include <cstdio>

#include <QApplication>
#include <QTemporaryDir>

#include "window/ToolkitTranslation.h"

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The history goes to a folder of its own, never the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication application(argc, argv);
    // As the program does, so Qt's own texts read as they do for a user.
    if (!InstallToolkitTranslation(application)) {
        std::fputs("Qt's Traditional Chinese translation is missing (qt6-translations-l10n)\n",
                   stderr);
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
