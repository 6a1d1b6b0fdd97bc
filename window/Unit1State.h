#pragma once

// What the files of the window's module share: the entry as module-level
// state of Unit1, the button table's row, and the conversion of the engine's
// texts for the fields.
// Only the window's own sources include this.

#include <QString>
#include <string>

#include "engine/Entry.h"
#include "engine/EntryUndo.h"
#include "window/Unit1.h"

namespace unit1 {

// The entry, its text and its counters (PointFlag, OpenParens, EntryState),
// lives as long as the window module; only the engine's entry operations and
// FormCreate change it. Its text is always what InputSec shows: a press then
// costs no conversion of the whole text, and "=" never reads it back.
extern calc::Entry Entry;
// The entry's last changes, to undo and redo; every change of the entry
// above is remembered here, or these are cleared.
extern calc::EntryUndo Edits;

// The engine's texts are ASCII, apart from the result's decimal separator.
inline QString FromAscii(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
inline QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace unit1

struct TForm1::Binding {
    QPushButton* Ui::TForm1::*button;
    char symbol;
    Handler handler;
};
