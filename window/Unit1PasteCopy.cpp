#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <chrono>
#include <string>
#include <utility>

#include "engine/GroupedPaste.h"
#include "engine/Paste.h"
#include "ui_Unit1.h"
#include "window/ClipboardProbe.h"
#include "window/DecimalSeparator.h"
#include "window/ErrorBox.h"
#include "window/LocaleGrouping.h"
#include "window/Unit1.h"
#include "window/Unit1State.h"
#include "window/UserSettings.h"
#include "window/WindowTexts.h"

using unit1::Counters;
using unit1::EntryText;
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
    // One bounded wait for the clipboard's owner, instead of Qt's three of
    // 5 s each with the window frozen and no word. Presses made meanwhile
    // reach the window while the box is up, and so start no further wait.
    switch (ProbeClipboardOwner(std::chrono::seconds(2))) {
        case ClipboardOwner::kNone: return;
        case ClipboardOwner::kSilent: ShowApplicationBox(this, ClipboardSilentText()); return;
        case ClipboardOwner::kAnswers: break;
    }
    PasteText(QGuiApplication::clipboard()->text());
}

namespace {

// PasteIntoEntry with the locale's decimal separator entered as the point,
// and, with `readGroups`, numbers in the locale's digit groups read as
// numbers.
calc::PasteResult PasteReadingSeparatorAsPoint(const std::string& entry, const QString& pasted,
                                               calc::EntryCounters& counters, bool readGroups) {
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
    calc::PasteResult result = calc::PasteIntoEntry(entry, keys, counters);
    // The box names the character as it was pasted, where it was pasted.
    if (result.refusal) {
        if (!ungrouped.removed.empty()) {
            result.refusal->position = calc::PastedPosition(ungrouped, result.refusal->position);
        }
        result.refusal->character = asPasted[result.refusal->position - 1];
    }
    return result;
}

}  // namespace

void TForm1::PasteText(const QString& pasted) {
    // The paste works on copies of the counters and the text, and the field's
    // text is made before anything changes: running out of memory on the way
    // leaves the entry, its counters and the field as they were.
    if (pasted.isEmpty()) return;
    calc::EntryCounters counters = Counters;
    calc::PasteResult result =
        PasteReadingSeparatorAsPoint(EntryText, pasted, counters, userSettings->Current().grouping);
    if (result.refusal) {
        ShowApplicationBox(this, PasteRefusalText(*result.refusal));
        return;
    }
    // One write of the field however long the paste was.
    if (result.text != EntryText) {
        const QString shown = FromAscii(result.text);
        ui->InputSec->setText(shown);
        EntryText = std::move(result.text);
    }
    Counters = counters;
    if (result.calculate) ui->NCaculate->click();
}

void TForm1::CopyResult() {
    const QString result = CopiedResult();
    if (!result.isEmpty()) QGuiApplication::clipboard()->setText(result);
}
