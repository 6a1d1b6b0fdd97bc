/*
 * Maps the default QLocale's decimal separator to the point; a separator of 0 makes both
 * converters return their input unchanged.
 */
#include "window/DecimalSeparator.h"

#include <QKeyEvent>
#include <QLocale>
#include <algorithm>

char32_t LocaleDecimalSeparator() {
    const std::u32string separator = QLocale().decimalPoint().toStdU32String();
    // A separator of several code points can't be matched by one typed character, so it counts as
    // none.
    if (separator.size() != 1 || separator[0] == U'.') return 0;
    return separator[0];
}

char32_t AsPointIfSeparator(char32_t c, char32_t separator) {
    return separator != 0 && c == separator ? U'.' : c;
}

std::u32string WithSeparatorsAsPoints(std::u32string text, char32_t separator) {
    if (separator != 0) std::replace(text.begin(), text.end(), separator, U'.');
    return text;
}

bool IsKeypadDecimalKey(const QKeyEvent& key) {
    return (key.modifiers() & Qt::KeypadModifier) &&
           (key.key() == Qt::Key_Period || key.key() == Qt::Key_Comma);
}
