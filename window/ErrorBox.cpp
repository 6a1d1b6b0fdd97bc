#include "window/ErrorBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

QString ApplicationTitle(const QString& programFileName) {
    const QString stem = programFileName.section(QLatin1Char('.'), 0, 0);
    return stem.left(1) + stem.mid(1).toLower();
}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

void ShowApplicationError(QWidget* parent, const QString& message) {
    ShowApplicationBox(parent, ErrorBoxText(message));
}

void ShowApplicationBox(QWidget* parent, const QString& text) {
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QMessageBox::critical(parent, ApplicationTitle(program), text);
}
