#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "FormFixture.h"
#include "settings/SettingsFile.h"

// The folder of the tests' settings file (GuiTestMain gives the process one).
inline QString SettingsFolder() { return QFileInfo(settings::SettingsLocation()).absolutePath(); }

// Replaces the settings on disk with `chosen`; the defaults leave no file.
inline void WriteSettings(const settings::Settings& chosen) {
    QFile::remove(SettingsFolder());
    QDir(SettingsFolder()).removeRecursively();
    if (chosen == settings::Settings{}) return;
    ASSERT_EQ(settings::SaveSettings(settings::Settings{}, chosen, true), "");
    // QSettings knows a file it read by its size and time: each file here
    // gets a time of its own.
    static qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    QFile file(settings::SettingsLocation());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::fromMSecsSinceEpoch(stamp += 1000),
                     QFileDevice::FileModificationTime);
}

// A calculator started with `chosen` on disk and its history in the file at
// `historyPath`, shown and active.
inline std::unique_ptr<TForm1> StartCalculatorWith(const settings::Settings& chosen,
                                                   const QString& historyPath) {
    WriteSettings(chosen);
    auto form = std::make_unique<TForm1>(nullptr, historyPath.toStdString());
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
}
