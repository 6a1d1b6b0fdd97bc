#pragma once

#include <QString>

#include "engine/Paste.h"

// The window's own texts, beside the captions of its layout (Unit1.ui).

// The entry field's menu item that pastes, and the result field's that copies.
QString PasteActionText();
QString CopyResultActionText();
// The fields' menu item that opens the history window.
QString HistoryActionText();

// The window's keys that end the program and close the window.
QString QuitActionText();
QString CloseActionText();

// What the help says of the actions that have keys: pasting, copying, the
// history window and the help, ending the program and closing a window.
QString PasteHelpText();
QString CopyResultHelpText();
QString HistoryHelpText();
QString HelpHelpText();
QString QuitHelpText();
QString CloseHelpText();
// A key of the history window, `action` being what it does there.
QString HistoryWindowKeyHelpText(const QString& action);
// What the help says of the full-width digits and signs, which press what
// their ASCII forms press.
QString FullWidthKeysHelpText();

// What the box says when an edit, a paste or "=" ran out of memory and so
// changed nothing.
QString OutOfMemoryText();

// The menu items, and window titles, of the help window and the About box.
QString HelpActionText();
QString AboutActionText();

// What the box says when a paste is refused: the character and where it
// stands in the pasted text, why it stopped the paste, and that the entry
// did not change. Invisible characters are named by their code (U+0008).
QString PasteRefusalText(const calc::PasteRefusal& refusal);

// One character as the refusal box names it: itself when it can be seen,
// its code (U+202E) when it is invisible or reorders the text around it.
QString SpelledCharacter(char32_t c);

// What the box says when the clipboard's owner did not answer a paste.
QString ClipboardSilentText();
