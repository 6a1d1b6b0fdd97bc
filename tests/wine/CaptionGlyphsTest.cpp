// On the windows platform, with the fonts the system has: the window's
// Chinese captions are drawn with glyphs, not with the one empty box a font
// draws for every character it lacks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSet>

#include "window/Unit1.h"

namespace {

QImage Render(const QFont& font, QChar character) {
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(character));
    return image;
}

bool IsBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
        }
    }
    return true;
}

TEST(CaptionGlyphs, EveryChineseCharacterOfTheCaptionsHasItsOwnGlyph) {
    const TForm1 form(nullptr, "");  // no history file
    QSet<QChar> seen;
    std::vector<std::pair<QChar, QImage>> drawn;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        for (const QChar character : label->text()) {
            // Han ideographs; the ideographic space draws nothing.
            if (character.unicode() < 0x4E00 || seen.contains(character)) continue;
            seen.insert(character);
            drawn.emplace_back(character, Render(label->font(), character));
        }
    }
    ASSERT_GE(drawn.size(), 10u) << "the captions hold that many different characters";
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const QString name = QString(drawn[i].first);
        EXPECT_FALSE(IsBlank(drawn[i].second)) << name.toStdString() << " draws nothing";
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_TRUE(drawn[i].second != drawn[j].second)
                << name.toStdString() << " and " << QString(drawn[j].first).toStdString()
                << " draw the same: both are missing from the fonts";
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
