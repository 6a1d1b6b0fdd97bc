#pragma once

#include <QString>

// The texts of the entry's own keys: undo and redo of its changes, and the
// recall of earlier calculations' entries.
QString UndoEntryActionText();
QString RedoEntryActionText();
// What the help says of them.
QString UndoEntryHelpText();
QString RedoEntryHelpText();
QString RecallPreviousEntryHelpText();
QString RecallNextEntryHelpText();
