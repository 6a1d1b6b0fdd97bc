#include "history/DefaultPath.h"

#include <QStandardPaths>

namespace history {

std::string DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/" +
           kFileName;
}

}  // namespace history
