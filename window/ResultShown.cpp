/*
 * Prepares a result text for the screen or for a copy, as the settings ask. Both public functions
 * round through one helper, so a copy has the digits that are shown; only the shown text is then
 * grouped.
 */
#include "window/ResultShown.h"

#include <QLocale>

#include "engine/ResultDisplay.h"
#include "window/LocaleGrouping.h"

namespace {

std::string Rounded(const std::string& result, const settings::Settings& settings,
                    const std::string& point) {
    // Fixed decimals win when both flags are set.
    if (settings.fixedDecimals) return calc::RoundResultText(result, settings.decimals, point);
    if (settings.atMostDecimals) {
        return calc::AtMostDecimalsText(result, settings.maxDecimals, point);
    }
    return result;
}

}  // namespace

std::string ShownResult(const std::string& result, const settings::Settings& settings) {
    if (result.empty()) return result;
    const std::string point = QLocale().decimalPoint().toStdString();
    std::string shown = Rounded(result, settings, point);
    // Grouping comes after rounding, so the rounding meets no separators.
    if (settings.grouping) {
        shown = calc::GroupDigits(shown, point, LocaleGroupSeparator(), LocaleDigitGrouping());
    }
    return shown;
}

std::string CopyOfResult(const std::string& result, const settings::Settings& settings) {
    if (result.empty()) return result;
    return Rounded(result, settings, QLocale().decimalPoint().toStdString());
}
