#pragma once

#include <QString>
#include <cstddef>

#include "engine/Paste.h"

// The window's own texts, beside the captions of its layout (Unit1.ui).

// The entry field's menu item that pastes, and the result field's that copies.
QString PasteActionText();
QString CopyResultActionText();
// The fields' menu item that opens the history window.
QString HistoryActionText();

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

// The fields' menu items that open the settings window and keep the windows
// on top, and the settings window's own texts.
QString SettingsActionText();
QString AlwaysOnTopActionText();
QString SettingsTitleText();
struct SettingsTexts {
    QString historyGroup, historyAlways, historySession, historyNever, keepLast, keepLastUnit;
    QString resultGroup, significant, decimals, grouping;
    QString keysGroup, enterCalculates, alwaysOnTop;
    QString close;
};
const SettingsTexts& SettingsWindowTexts();
// Where the settings are kept, and that a change could not be saved there.
QString SettingsLocationText(const QString& location);
QString SettingsNotSavedText(const QString& location);
// The question when the history stops being saved: delete the file's records?
QString DeleteSavedHistoryTitleText();
QString DeleteSavedHistoryText();
QString DeleteSavedHistoryFailedText(const QString& why);
// What the history window says under "this session" and "never", and of
// records beyond the bound the user set.
QString HistorySessionText();
QString HistoryNeverText();
QString HistoryBeyondBoundText(int keep, std::size_t beyond);
// Export of the history window's records to a text file.
QString ExportHistoryActionText();
QString ExportHistoryTitleText();
QString ExportHistoryFileName();
QString ExportHistoryFilterText();
QString ExportHistoryFailedText(const QString& path, const QString& why);
