/*
 * Builds shortcut lists, a fixed Ctrl key first and the platform's own bindings after it, and
 * turns such lists into text for the user.
 */
#include "window/WindowKeys.h"

#include <QStringList>

namespace {

QList<QKeySequence> WithStandard(QKeySequence first, QKeySequence::StandardKey standard) {
    QList<QKeySequence> keys = {first};
    for (const QKeySequence& key : QKeySequence::keyBindings(standard)) {
        // A platform that itself binds Ctrl+Q or Ctrl+W would otherwise have it listed twice.
        if (!keys.contains(key)) keys.append(key);
    }
    return keys;
}

}  // namespace

QList<QKeySequence> QuitKeys() {
    return WithStandard(QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence::Quit);
}

QList<QKeySequence> CloseKeys() {
    return WithStandard(QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence::Close);
}

QList<QKeySequence> KeysOnAKeyboard(const QList<QKeySequence>& keys) {
    QList<QKeySequence> kept;
    for (const QKeySequence& sequence : keys) {
        bool onAKeyboard = true;
        for (int i = 0; i < sequence.count(); ++i) {
            const Qt::Key key = sequence[static_cast<uint>(i)].key();
            // One such key anywhere in a sequence drops the whole sequence.
            if (key >= Qt::Key_F13 && key <= Qt::Key_F35) onAKeyboard = false;
        }
        if (onAKeyboard) kept.append(sequence);
    }
    return kept;
}

QString KeyNames(const QList<QKeySequence>& keys) {
    QStringList names;
    for (const QKeySequence& key : KeysOnAKeyboard(keys)) {
        names.append(key.toString(QKeySequence::NativeText));
    }
    // If no sequence is left after the filter, the text is empty.
    return names.join(QStringLiteral("、"));
}
