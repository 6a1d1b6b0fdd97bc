/*
 * Saves one setting `count` times, each time as a change from the values saved before, and returns
 * 0 only if no save reported a problem.
 */
#include "SettingsWriter.h"

#include <QSettings>
#include <QString>

#include "settings/SettingsFile.h"

int ChangeOneSettingRepeatedly(bool grouping, int count) {
    settings::Settings before;
    int failures = 0;
    for (int i = 1; i <= count; ++i) {
        settings::Settings after = before;
        if (grouping) {
            after.grouping = i % 2 == 1;
        } else {
            // Ends on 7 for every count: with 200, (200 + 7 - 0 + 10) % 10. The added 10 keeps the
            // sum from going negative.
            after.decimals = (i + 7 - count % 10 + 10) % 10;
        }
        if (!settings::SaveSettings(before, after, false).empty()) ++failures;
        before = after;
    }
    return failures == 0 ? 0 : 1;
}

void KeepSettingsInTheTestFolder() {
#if defined(_WIN32)
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
#endif
}
