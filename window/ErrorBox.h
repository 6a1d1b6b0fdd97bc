#pragma once

#include <QString>

class QWidget;

// The application's title: the program file's name up to its first ".",
// every character after the first in lower case ("Calc.Exe" -> "Calc").
QString ApplicationTitle(const QString& programFileName);

// The message as the error box shows it: a final "." is added when the last
// character sorts after ".".
QString ErrorBoxText(const QString& message);

// `message` with every number longer than 40 characters (a run of digits
// and points) cut to its first and last 20, an ellipsis between them and
// its length after them: "1234…6789 (1000000 digits)". A box with a
// million-digit number would take seconds to lay out and still be cut off.
QString WithLongNumbersShortened(const QString& message);

// Shows an error the way the application reports every failure: a modal box
// with the critical icon, one OK button and the application's title, its
// message as ErrorBoxText words it, long numbers shortened.
void ShowApplicationError(QWidget* parent, const QString& message);

// The same box for a message ErrorBoxText already worded: "=" records that
// text in the history, and the box shows it with long numbers shortened.
void ShowErrorBoxText(QWidget* parent, const QString& text);

// The same box with `text` exactly as given, for the window's own messages.
void ShowApplicationBox(QWidget* parent, const QString& text);

// The same box with the warning icon, for input the window refused and so
// left as it was (a paste).
void ShowApplicationWarning(QWidget* parent, const QString& text);
