#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <chrono>
#include <string>

#include "engine/Entry.h"
#include "engine/GroupedPaste.h"
#include "settings/UserSettings.h"
#include "ui_Unit1.h"
#include "window/BoxParent.h"
#include "window/ClipboardProbe.h"
#include "window/DecimalSeparator.h"
#include "window/ErrorBox.h"
#include "window/LocaleGrouping.h"
#include "window/Unit1.h"
#include "window/Unit1State.h"
#include "window/WindowTexts.h"

using unit1::Entry;
using unit1::FromAscii;

bool TForm1::CopyOrPaste(QObject* focused, const QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste)) {
        Run(&TForm1::PasteClipboard);
        return true;
    }
    if (key.matches(QKeySequence::Copy)) {
        // A selection is copied by the field itself, as everywhere.
        const auto* field = qobject_cast<const QLineEdit*>(focused);
        if (field == nullptr || !field->hasSelectedText()) Run(&TForm1::CopyResult);
        return true;
    }
    return false;
}

void TForm1::PasteClipboard() {
    // One bounded wait for the clipboard's owner and its text, instead of
    // Qt's three of 5 s each with the window frozen and no word. Presses
    // made meanwhile reach the window while the box is up, and so start no
    // further wait.
    const ClipboardRead read = ReadClipboard(std::chrono::seconds(2));
    switch (read.owner) {
        case ClipboardOwner::kNone: return;
        case ClipboardOwner::kSilent: ShowApplicationBox(this, ClipboardSilentText()); return;
        case ClipboardOwner::kAnswers: break;
    }
    PasteText(read.text ? *read.text : QGuiApplication::clipboard()->text());
}

namespace {

// calc::Paste with the locale's decimal separator entered as the point,
// and, with `readGroups`, numbers in the locale's digit groups read as
// numbers.
calc::EntryPaste PasteReadingSeparatorAsPoint(calc::Entry& entry, const QString& pasted,
                                              bool readGroups) {
    const std::u32string asPasted = pasted.toStdU32String();
    const char32_t separator = LocaleDecimalSeparator();
    calc::UngroupedPaste ungrouped;
    if (const char32_t group = PastableGroupSeparator(); readGroups && group != 0) {
        ungrouped = calc::WithoutDigitGroups(asPasted, group, separator, LocaleDigitGrouping());
    }
    const std::u32string& typed = ungrouped.removed.empty() ? asPasted : ungrouped.text;
    // Copied only when there is a separator to turn into the point.
    std::u32string withPoints;
    std::u32string_view keys = typed;
    if (separator != 0 && typed.find(separator) != std::u32string::npos) {
        withPoints = WithSeparatorsAsPoints(typed, separator);
        keys = withPoints;
    }
    calc::EntryPaste paste = calc::Paste(entry, keys);
    // The box names the character as it was pasted, where it was pasted.
    if (paste.refusal) {
        if (!ungrouped.removed.empty()) {
            paste.refusal->position = calc::PastedPosition(ungrouped, paste.refusal->position);
        }
        paste.refusal->character = asPasted[paste.refusal->position - 1];
    }
    return paste;
}

}  // namespace

bool TForm1::PasteText(const QString& pasted) {
    if (pasted.isEmpty()) return true;
    calc::EntryPaste paste =
        PasteReadingSeparatorAsPoint(Entry, pasted, userSettings->Current().grouping);
    if (paste.refusal) {
        // Raised from the history window (an insert), it belongs there, and
        // the focus goes back there.
        QWidget* owner = WindowUserIsIn(this);
        ShowApplicationWarning(owner, PasteRefusalText(*paste.refusal));
        owner->activateWindow();
        return false;
    }
    // One write of the field however long the paste was; running out of
    // memory on the way undoes the paste.
    if (paste.change.TextChanged()) ui->InputSec->setText(FromAscii(Entry.text));
    paste.change.Keep();
    unit1::Edits.Remember(paste.change, Entry);
    if (paste.calculate) ui->NCaculate->click();
    return true;
}

void TForm1::CopyResult() {
    const QString result = CopiedResult();
    if (!result.isEmpty()) QGuiApplication::clipboard()->setText(result);
}
