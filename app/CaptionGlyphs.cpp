#include "app/CaptionGlyphs.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QTextLayout>

namespace {

// Laid out as the widget draws it: glyph 0 is the box a font shows for a
// character none of the fonts tried has.
bool HasGlyph(const QString& character, const QFont& font) {
    QTextLayout layout(character, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty()) return false;
    for (const QGlyphRun& run : runs) {
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) return false;
        }
    }
    return true;
}

void CollectMissing(const QString& caption, const QFont& font, QSet<char32_t>& checked,
                    QString& missing) {
    // With no font at all Qt draws every character as a box of its own,
    // whose glyph is not 0.
    const bool anyFont = !QFontInfo(font).family().isEmpty();
    for (const char32_t c : caption.toUcs4()) {
        if (QChar::isSpace(c) || checked.contains(c)) continue;
        checked.insert(c);
        const QString character = QString::fromUcs4(&c, 1);
        if (!anyFont || !HasGlyph(character, font)) missing += character;
    }
}

}  // namespace

QString CaptionCharactersWithoutGlyphs(const QWidget& window) {
    QSet<char32_t> checked;
    QString missing;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        CollectMissing(label->text(), label->font(), checked, missing);
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        CollectMissing(button->text(), button->font(), checked, missing);
    }
    for (const QGroupBox* box : window.findChildren<QGroupBox*>()) {
        CollectMissing(box->title(), box->font(), checked, missing);
    }
    return missing;
}
