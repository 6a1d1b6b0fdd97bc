/*
 * Shows the application's messages in modal boxes. ShowApplicationError words a message with
 * ErrorBoxText and passes it to ShowErrorBoxText, which shortens long numbers before
 * ShowApplicationBox displays it; a caller enters the chain at the step its text still needs.
 * Error and warning boxes share a title taken from the running program's file name.
 */
#include "window/ErrorBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "engine/Symbols.h"

QString ApplicationTitle(const QString& programFileName) {
    const QString stem = programFileName.section(QLatin1Char('.'), 0, 0);
    return stem.left(1) + stem.mid(1).toLower();
}

namespace {

constexpr qsizetype kLongestNumberShown = 40;
constexpr qsizetype kNumberEndShown = 20;

// A number as a message shows it.
QString Shown(QStringView number) {
    if (number.size() <= kLongestNumberShown) return number.toString();
    // Points are not counted as digits: a run of 50 characters with one point is reported as 49
    // digits.
    const auto digits = number.size() - number.count(QLatin1Char('.'));
    return QStringLiteral("%1\u2026%2 (%3 digits)")
        .arg(number.first(kNumberEndShown), number.last(kNumberEndShown))
        .arg(static_cast<qlonglong>(digits));
}

}  // namespace

QString WithLongNumbersShortened(const QString& message) {
    QString shown;
    qsizetype at = 0;
    while (at < message.size()) {
        qsizetype end = at;
        while (end < message.size() && calc::IsNumberChar(message[end].toLatin1())) ++end;
        // No number starts here; copying one character also keeps the loop moving.
        if (end == at) {
            shown += message[at++];
        } else {
            shown += Shown(QStringView(message).sliced(at, end - at));
            at = end;
        }
    }
    return shown;
}

QString ErrorBoxText(const QString& message) {
    // The comparison is by character code: "x" gets a point, while "!" and ")" sort before "." and
    // get none.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

void ShowApplicationError(QWidget* parent, const QString& message) {
    ShowErrorBoxText(parent, ErrorBoxText(message));
}

void ShowErrorBoxText(QWidget* parent, const QString& text) {
    ShowApplicationBox(parent, WithLongNumbersShortened(text));
}

namespace {

QString BoxTitle() {
    return ApplicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

}  // namespace

void ShowApplicationBox(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, BoxTitle(), text);
}

void ShowApplicationWarning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, BoxTitle(), text);
}
