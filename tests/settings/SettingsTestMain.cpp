// The settings tests' QCoreApplication, with a settings folder of their own:
// QSettings reads the folder's name once per process, so every test of this
// process shares it and starts from an empty one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "SettingsWriter.h"

int main(int argc, char* argv[]) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    KeepSettingsInTheTestFolder();
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
