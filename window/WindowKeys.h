#pragma once

#include <QKeySequence>
#include <QList>

// The keys that end the program from any of its windows: Ctrl+Q, and
// whatever else the platform quits with.
QList<QKeySequence> QuitKeys();

// The keys that close the window they are pressed in: Ctrl+W, and whatever
// else the platform closes a window with (Ctrl+F4 ...).
QList<QKeySequence> CloseKeys();

// `keys` without those no keyboard in use has: the function keys above F12,
// which Qt binds for old workstations' Copy and Paste keys (F16, F18).
QList<QKeySequence> KeysOnAKeyboard(const QList<QKeySequence>& keys);

// KeysOnAKeyboard(keys) as the user reads them, in Qt's translation:
// "Ctrl+Q、Ctrl+W".
QString KeyNames(const QList<QKeySequence>& keys);
