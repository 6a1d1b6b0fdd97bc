/*
 * Tries the folders in order and installs the first translation that loads, leaving its lifetime
 * to the application.
 */
#include "app/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallToolkitTranslation(QCoreApplication& application) {
    const QString beside = QCoreApplication::applicationDirPath();
    const QString folders[] = {beside, beside + QStringLiteral("/translations"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    auto* translator = new QTranslator(&application);
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_zh_TW"), folder)) {
            return QCoreApplication::installTranslator(translator);
        }
    }
    // The translator is the application's child, so without this an unused one would stay until
    // the application is destroyed.
    delete translator;
    return false;
}
