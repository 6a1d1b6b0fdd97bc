#pragma once

#include <QString>

#include "engine/KeyRefusal.h"

// The texts of the entry's own keys: undo and redo of its changes, and the
// recall of earlier calculations' entries.
QString UndoEntryActionText();
QString RedoEntryActionText();
// What the help says of them.
QString UndoEntryHelpText();
QString RedoEntryHelpText();
QString RecallPreviousEntryHelpText();
QString RecallNextEntryHelpText();

// Why a pressed key did nothing, in the words of the paste box:
// 「-」不能接在「*」後面；負數請輸入 (-3).
QString KeyRefusalText(const calc::KeyRefusal& refusal);
