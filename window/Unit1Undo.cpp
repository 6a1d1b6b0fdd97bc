/*
 * Steps the entry back and forward through its remembered changes. WireUndo ties the shortcuts to
 * Run, which is handed UndoEntry or RedoEntry; both are StepEntry with the two EntryUndo
 * operations swapped. The shared Entry and Edits change first, then the input field follows, from
 * the first changed character on.
 */
#include <QAction>

#include "engine/EntryUndo.h"
#include "ui_Unit1.h"
#include "window/EntryKeyTexts.h"
#include "window/Unit1.h"
#include "window/Unit1State.h"

using unit1::Entry;
using unit1::FromAscii;

namespace {

QAction* EntryAction(const QString& text, const QList<QKeySequence>& keys, const QString& help,
                     QWidget* window) {
    auto* action = new QAction(text, window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    action->setStatusTip(help);
    window->addAction(action);
    return action;
}

}  // namespace

QList<QAction*> TForm1::WireUndo() {
    QAction* undo = EntryAction(UndoEntryActionText(), {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                                UndoEntryHelpText(), this);
    undo->setObjectName(QStringLiteral("UndoEntryAction"));
    connect(undo, &QAction::triggered, this, [this] { Run(&TForm1::UndoEntry); });
    QAction* redo = EntryAction(
        RedoEntryActionText(),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        RedoEntryHelpText(), this);
    redo->setObjectName(QStringLiteral("RedoEntryAction"));
    connect(redo, &QAction::triggered, this, [this] { Run(&TForm1::RedoEntry); });
    return {undo, redo};
}

void TForm1::UndoEntry() { StepEntry(&calc::EntryUndo::Undo, &calc::EntryUndo::Redo); }

void TForm1::RedoEntry() { StepEntry(&calc::EntryUndo::Redo, &calc::EntryUndo::Undo); }

void TForm1::StepEntry(EntryStep step, EntryStep back) {
    const std::optional<std::size_t> from = (unit1::Edits.*step)(Entry);
    // No position means there was no step to take, so the field is left alone.
    if (!from) return;
    try {
        ShowEntryFrom(*from);
    } catch (...) {
        // The field could not show it: the entry stays what the field shows.
        (unit1::Edits.*back)(Entry);
        // Thrown on after the step back, so the caller still learns that the step failed.
        throw;
    }
}

void TForm1::ShowEntryFrom(std::size_t from) {
    // With "12+3" and from 3 only "3" is handed over. From may equal the text's length, which
    // gives an empty tail; beyond it substr throws.
    ui->InputSec->ReplaceTail(static_cast<qsizetype>(from), FromAscii(Entry.text.substr(from)));
}
