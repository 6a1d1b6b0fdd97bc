#include "window/LocaleGrouping.h"

#include <QLocale>

#include "engine/KeyCharacters.h"
#include "engine/Symbols.h"
#include "window/DecimalSeparator.h"

namespace {

// The locale with its separators written: C omits them by default.
QLocale Grouped() {
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

}  // namespace

std::string LocaleGroupSeparator() { return QLocale().groupSeparator().toStdString(); }

calc::DigitGrouping LocaleDigitGrouping() {
    const QLocale locale = Grouped();
    const QString separator = locale.groupSeparator();
    calc::DigitGrouping grouping;
    if (separator.isEmpty()) return grouping;
    // Sizes read off a long number: the group next to the end, the one before.
    const QStringList groups =
        locale.toString(Q_INT64_C(1234567890123456)).split(separator, Qt::SkipEmptyParts);
    if (groups.size() >= 2) grouping.primary = static_cast<int>(groups.last().size());
    if (groups.size() >= 3) grouping.secondary = static_cast<int>(groups[groups.size() - 2].size());
    // The fewest digits the locale groups at all.
    for (qint64 number = 10; number < Q_INT64_C(1000000000); number *= 10) {
        if (locale.toString(number).contains(separator)) {
            grouping.minimum = static_cast<int>(QString::number(number).size()) - grouping.primary;
            break;
        }
    }
    return grouping;
}

char32_t PastableGroupSeparator() {
    const std::u32string separator = QLocale().groupSeparator().toStdU32String();
    if (separator.size() != 1) return 0;
    const char32_t c = separator[0];
    const char key = calc::KeyOfCharacter(c);
    const bool pressesAKey = calc::IsEntrySymbol(key) || key == '=' || key == 'C' || key == 'c';
    if (pressesAKey || calc::IsPasteSpace(c)) return 0;
    if (c == LocaleDecimalSeparator()) return 0;
    return c;
}
