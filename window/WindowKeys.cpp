#include "window/WindowKeys.h"

#include <QStringList>

namespace {

QList<QKeySequence> WithStandard(QKeySequence first, QKeySequence::StandardKey standard) {
    QList<QKeySequence> keys = {first};
    for (const QKeySequence& key : QKeySequence::keyBindings(standard)) {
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

QString KeyNames(const QList<QKeySequence>& keys) {
    QStringList names;
    for (const QKeySequence& key : keys) names.append(key.toString(QKeySequence::NativeText));
    return names.join(QStringLiteral("、"));
}
