// A second process that changes one setting again and again, as a second
// calculator would: settings_writer grouping|decimals COUNT.
#include <QCoreApplication>
#include <cstdlib>
#include <cstring>

#include "SettingsWriter.h"

int main(int argc, char* argv[]) {
    KeepSettingsInTheTestFolder();
    QCoreApplication application(argc, argv);
    if (argc != 3) return 2;
    return ChangeOneSettingRepeatedly(std::strcmp(argv[1], "grouping") == 0, std::atoi(argv[2]));
}
