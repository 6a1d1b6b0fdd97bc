#include "window/ResultShown.h"

#include <QLocale>

#include "engine/ResultDisplay.h"
#include "window/LocaleGrouping.h"

std::string ShownResult(const std::string& result, const settings::Settings& settings,
                        bool grouped) {
    if (result.empty()) return result;
    const std::string point = QLocale().decimalPoint().toStdString();
    std::string shown = result;
    if (settings.fixedDecimals) {
        shown = calc::RoundResultText(result, settings.decimals, point);
    } else if (settings.atMostDecimals) {
        shown = calc::AtMostDecimalsText(result, settings.maxDecimals, point);
    }
    if (grouped && settings.grouping) {
        shown = calc::GroupDigits(shown, point, LocaleGroupSeparator(), LocaleDigitGrouping());
    }
    return shown;
}
