#pragma once

#include <QString>
#include <cstddef>

#include "engine/Paste.h"

// The texts of the calculator's windows, beside the captions of its layout
// (Unit1.ui): the calculator window's own, the history window's and the
// help window's, each written once here.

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

// ---- The history window ----

// Its title, also the name assistive technology reads for its list.
QString HistoryWindowTitle();
// A record as the list shows it and copy copies it: "entry = result".
QString HistoryLineText(const QString& entry, const QString& result);
// The tooltip of a listed record: its postfix text and its time.
QString HistoryRecordTip(const QString& postfix, const QString& time);
// Its buttons, which are also the list's menu items.
QString HistoryRecallText();
QString HistoryInsertText();
QString HistoryCopyText();
QString HistoryDeleteText();
QString HistoryClearText();
// The question before clearing `count` records, and its title.
QString HistoryClearQuestionTitle();
QString HistoryClearQuestion(qsizetype count);
// The notices above the list: a session run with --no-history; a file that
// cannot be read or written (`problem` says why); `count` lines that could
// not be read; deleted records that stayed in the file.
QString HistorySessionOnlyNotice();
QString HistoryReadProblemNotice(const QString& problem);
QString HistorySaveProblemNotice(const QString& problem);
// The same while another program holds the file's lock: the records wait in
// the window and are saved with the next one.
QString HistorySaveWaitsNotice(const QString& problem);
QString HistorySkippedLinesNotice(qsizetype count);
QString HistoryRewriteProblemNotice(const QString& problem);
// A delete or clear that found the file changed by another calculator in
// the meantime: nothing was deleted and the list was read again.
QString HistoryListedAgainNotice();
// What the progress box says while a delete or clear rewrites the file.
QString HistoryRewritingText();

// ---- The help window ----

// The headers of its key table.
QString HelpKeysHeader();
QString HelpActionHeader();
// The program's name and version and its licence (rich text): the foot of
// the help window and the About box.
QString AboutText();

// ---- The settings window ----

// The fields' menu items that open the settings window and keep the windows
// on top, and the settings window's own texts.
QString SettingsActionText();
// What the help says Ctrl+, does.
QString SettingsHelpText();
QString AlwaysOnTopActionText();
QString SettingsTitleText();
struct SettingsTexts {
    QString historyGroup, historyAlways, historySession, historyNever, keepLast, keepLastUnit;
    QString resultGroup, significant, decimals, grouping;
    QString keysGroup, enterCalculates, alwaysOnTop;
    QString close;
    QString atMostDecimals, escapeClears, explainRefusals;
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
// The header line of an exported history, "\n" included.
QString ExportHeaderLine();

// The history window's close action.
QString HistoryCloseActionText();

// What a screen reader is told when "=" fills a field: its name and text.
QString AnnouncedFieldText(const QString& field, const QString& text);
// The steps window 運算步驟: its menu item and what the help says of F2,
// its two tables and their columns, and what a row says was done.
QString StepsActionText();
QString StepsHelpText();
QString StepsWindowTitle();
QString StepsConversionTitle();
QString StepsEvaluationTitle();
QString StepsCopyText();
QString StepsCloseText();
// Before any "=", and when the steps are too many to copy.
QString StepsNoneText();
QString StepsTooLongToCopyText(std::size_t characters);
struct StepsTexts {
    // The columns: symbol read, what was done, operator stack, output.
    QString symbol, action, operatorStack, output;
    // The columns: field, operation, value stack.
    QString field, operation, valueStack;
    // The conversion's doings, as short clauses.
    QString writeToOutput, pushOperator, takeOperator, dropOpen, noOpen, powerKept, leadingMinus,
        stackEmpty, skipped;
    // The evaluation's: a number pushed, the result row.
    QString pushValue, result;
};
const StepsTexts& StepsWindowTexts();
// Said while a long export runs, and when the chosen file cannot be one.
QString ExportingHistoryText();
QString ExportOntoHistoryText(const QString& path);
QString ExportNameTooLongText(const QString& name);
