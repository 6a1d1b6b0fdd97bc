#pragma once

#include <QList>
#include <QString>

#include "window/WindowTexts.h"

class QWidget;

// One row of the help window's key table: the keys, and what they do.
struct KeyHelpRow {
    QString keys;
    QString action;
};

// The About box (關於): AboutText() with one OK button, modal to `parent`.
void ShowAboutBox(QWidget* parent);

// Opens the help window (說明) beside `parent`, which owns it: the key table
// `rows`, then AboutText(). The window is not modal, so the keys can be read
// while they are typed; it deletes itself when closed. Returns it.
QWidget* OpenHelpWindow(QWidget* parent, const QList<KeyHelpRow>& rows);

// Shows `rows` in the key table of the help window `help` opened, in place
// of the rows it showed (a setting changed what a key does).
void ShowKeyRows(QWidget& help, const QList<KeyHelpRow>& rows);
