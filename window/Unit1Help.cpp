#include <QPushButton>
#include <QStringList>
#include <vector>

#include "engine/KeyCharacters.h"
#include "engine/Symbols.h"
#include "ui_Unit1.h"
#include "window/HelpWindow.h"
#include "window/Unit1.h"
#include "window/Unit1State.h"
#include "window/WindowKeys.h"
#include "window/WindowTexts.h"

namespace {

QString KeyName(char32_t c) {
    if (c == calc::kBackSpaceCommand) return QStringLiteral("Backspace");
    return QString::fromUcs4(&c, 1);
}

}  // namespace

QList<KeyHelpRow> TForm1::KeyHelpRows() const {
    // Every character that presses a button, found by asking the key routing
    // itself, so the table can neither miss a key nor list a dead one. Keys
    // arrive one UTF-16 unit at a time, hence the range.
    const std::span<const Binding> bindings = Bindings();
    std::vector<QStringList> keys(bindings.size());
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        const QPushButton* button = ButtonForCharacter(calc::KeyOfCharacter(c));
        for (std::size_t i = 0; button != nullptr && i < bindings.size(); ++i) {
            if ((*ui).*bindings[i].button == button) keys[i].append(KeyName(c));
        }
    }
    QList<KeyHelpRow> rows;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const QString caption = ((*ui).*bindings[i].button)->text();
        rows.append({keys[i].join(QStringLiteral("　")), QStringLiteral("按「%1」").arg(caption)});
    }
    rows.append({KeyNames(QKeySequence::keyBindings(QKeySequence::Paste)),
                 QStringLiteral("貼上算式（選單「%1」）").arg(PasteActionText())});
    rows.append({KeyNames(QKeySequence::keyBindings(QKeySequence::Copy)),
                 QStringLiteral("複製選取的文字，沒有選取時複製運算值（選單「%1」）")
                     .arg(CopyResultActionText())});
    rows.append({QStringLiteral("Enter、空白鍵"), QStringLiteral("按有焦點的按鈕")});
    rows.append({QStringLiteral("Tab、Shift+Tab、方向鍵"), QStringLiteral("移動焦點")});
    rows.append({KeyNames(QuitKeys()), QStringLiteral("結束程式（在任何視窗）")});
    rows.append({KeyNames(CloseKeys()), QStringLiteral("關閉所在的視窗")});
    rows.append({KeyNames(QKeySequence::keyBindings(QKeySequence::HelpContents)),
                 QStringLiteral("本說明")});
    return rows;
}

void TForm1::ShowHelp() {
    if (help == nullptr) help = OpenHelpWindow(this, KeyHelpRows());
    help->raise();
    help->activateWindow();
}
