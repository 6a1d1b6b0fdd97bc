// Changes one setting `count` times, as a second calculator would: the
// grouping ("grouping", ending on) or the decimals ("decimals", ending 7).
#include <QCoreApplication>
#include <cstdlib>
#include <cstring>

#include "settings/SettingsFile.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 3) return 2;
    const bool grouping = std::strcmp(argv[1], "grouping") == 0;
    const int count = std::atoi(argv[2]);
    settings::Settings before;
    int failures = 0;
    for (int i = 1; i <= count; ++i) {
        settings::Settings after = before;
        if (grouping) {
            after.grouping = i % 2 == 1;
        } else {
            after.decimals = (i + 7 - count % 10 + 10) % 10;
        }
        if (!settings::SaveSettings(before, after, false).empty()) ++failures;
        before = after;
    }
    return failures == 0 ? 0 : 1;
}
