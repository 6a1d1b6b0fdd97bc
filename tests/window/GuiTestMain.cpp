// One QApplication for every window test, on the offscreen platform so the
// tests need no display.
#include <gtest/gtest.h>

#include <cstdio>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/ToolkitTranslation.h"

int main(int argc, char* argv[]) {
    // The offscreen platform, with whatever screen a test chose for it
    // ("offscreen:configfile=...").
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"))) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#ifdef Q_OS_WIN
    // There the offscreen platform reads the font files of one folder, not
    // the system's font list: the system's folder, then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        qputenv("QT_QPA_FONTDIR", qgetenv("WINDIR") + "/Fonts");
    }
#endif
    // The history and the settings go to folders of their own, never the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
#ifdef Q_OS_WIN
    // There the data folder comes from the system, not the environment.
    QStandardPaths::setTestModeEnabled(true);
#endif
#ifdef Q_OS_WIN
    // There the settings go to the registry; the tests keep them in an INI
    // file of their own instead, in that folder.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
#endif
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
