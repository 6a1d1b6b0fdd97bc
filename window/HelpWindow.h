#pragma once

#include <QList>
#include <QString>

#include "window/WindowTexts.h"

class QWidget;

// One row of the help window's key list: the keys, and what they do.
struct KeyHelpRow {
    QString keys;
    QString action;
};

// The About box (關於): AboutText() with one OK button, modal to `parent`.
void ShowAboutBox(QWidget* parent);

// Opens the help window (說明) beside `parent`, which owns it: the how-to,
// the key list `rows` (one focusable row each, read as "keys：action"), then
// AboutText(). It fits the screen `parent` is on, the list scrolling when
// the screen is too small for all of it. The window is not modal, so the
// keys can be read while they are typed; it deletes itself when closed.
// Returns it.
QWidget* OpenHelpWindow(QWidget* parent, const QList<KeyHelpRow>& rows);

// Makes `rows` the key list of `help` (a window OpenHelpWindow returned),
// keeping the current row where it was.
void SetHelpRows(QWidget& help, const QList<KeyHelpRow>& rows);

// The rows `help` shows, as OpenHelpWindow or SetHelpRows gave them.
QList<KeyHelpRow> HelpRows(const QWidget& help);
