// The themes as the windows render them, measured on their pixels, and the
// zoom of the calculator window and its keys.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "SettingsFixture.h"
#include "appearance/Contrast.h"
#include "settings/SettingsFile.h"
#include "window/Appearance.h"
#include "window/HistoryWindow.h"

namespace {

using appearance::ContrastRatio;
using appearance::Rgb;
using settings::Theme;

Rgb ColourOfPixel(QRgb pixel) {
    return {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
            static_cast<std::uint8_t>(qBlue(pixel))};
}

Rgb RgbAt(const QImage& image, QPoint at) { return ColourOfPixel(image.pixel(at)); }

// The colours of `area` of `image`, each with the pixels it covers, most first.
std::vector<std::pair<Rgb, int>> ColoursIn(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y)];
    }
    std::vector<std::pair<Rgb, int>> colours;
    for (const auto& [pixel, count] : counts) {
        colours.push_back({ColourOfPixel(pixel), count});
    }
    std::sort(colours.begin(), colours.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    return colours;
}

// The contrast of the text in `area` with its background, as a reader sees
// it: the ink is the pixel that stands out most from the commonest colour,
// and it is held against every colour that covers a tenth of the area (a
// button's face is a gradient). 1 when there is no text at all.
double TextContrast(const QImage& image, const QRect& area) {
    const std::vector<std::pair<Rgb, int>> colours = ColoursIn(image, area);
    if (colours.empty()) return 1;
    int total = 0;
    for (const auto& colour : colours) total += colour.second;
    Rgb ink = colours.front().first;
    for (const auto& colour : colours) {
        if (ContrastRatio(colour.first, colours.front().first) >
            ContrastRatio(ink, colours.front().first)) {
            ink = colour.first;
        }
    }
    double least = 21;
    for (const auto& colour : colours) {
        if (colour.second * 10 >= total) least = std::min(least, ContrastRatio(ink, colour.first));
    }
    return least;
}

// Where `widget` is in a grab of `window`.
QRect RectIn(const QWidget& widget, const QWidget& window) {
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

QImage Grab(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The widgets of class W that `window` itself shows, not its other windows'.
template <class W>
QList<W*> OwnWidgets(QWidget& window) {
    QList<W*> shown;
    for (W* widget : window.findChildren<W*>()) {
        if (widget->window() == &window && widget->isVisible()) shown.append(widget);
    }
    return shown;
}

// The commonest colour of the pixels in `area` that differ between two
// grabs; none when none do.
std::optional<Rgb> CommonestChange(const QImage& before, const QImage& after, QRect area) {
    area = area.intersected(after.rect());
    std::map<QRgb, int> changed;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (after.pixel(x, y) != before.pixel(x, y)) ++changed[after.pixel(x, y)];
        }
    }
    if (changed.empty()) return std::nullopt;
    return ColourOfPixel(
        std::max_element(changed.begin(), changed.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first);
}

// The ring that focus adds to `widget`: the commonest colour of the pixels
// that change when it takes the focus, held against the colours on either
// side of it (the widget's own face and the window round it).
double FocusRingContrast(QWidget& widget, QWidget& elsewhere) {
    QWidget& window = *widget.window();
    elsewhere.setFocus(Qt::TabFocusReason);
    const QImage without = Grab(window);
    widget.setFocus(Qt::TabFocusReason);
    const QRect placed = RectIn(widget, window);
    const std::optional<Rgb> ring =
        CommonestChange(without, Grab(window), placed.adjusted(-2, -2, 2, 2));
    if (!ring) return 1;
    const Rgb face = ColoursIn(without, placed.adjusted(4, 4, -4, -4)).front().first;
    const Rgb around = RgbAt(without, QPoint(placed.center().x(), placed.top() - 2));
    return std::min(ContrastRatio(*ring, face), ContrastRatio(*ring, around));
}

// The ring round the current row of `list` when it has the focus (and
// `elsewhere` has not), against the selected row's colour.
double RowFocusRingContrast(QListView& list, QWidget& elsewhere) {
    const QRect row = list.visualRect(list.currentIndex());
    elsewhere.setFocus(Qt::TabFocusReason);
    const QImage without = Grab(*list.viewport());
    list.setFocus(Qt::TabFocusReason);
    const std::optional<Rgb> ring = CommonestChange(without, Grab(*list.viewport()), row);
    if (!ring) return 1;
    return ContrastRatio(*ring, ColoursIn(without, row).front().first);
}

class AppearanceTest : public FormTest {
protected:
    void SetUp() override { Open(settings::Settings{}); }
    void TearDown() override {
        form.reset();
        WriteSettings(settings::Settings{});
        // The theme is the application's: the next test starts without it.
        UseTheme(Theme::kSystem);
    }

    void Open(const settings::Settings& chosen) {
        form.reset();
        form = StartCalculatorWith(chosen, history.filePath(QStringLiteral("h.txt")));
    }

    QDialog* SettingsWindow() const {
        QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_Comma, Qt::ControlModifier);
        return form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
    }

    // Chooses `name`'s radio button in the settings window, as a click does.
    void ChooseTheme(const char* name) const {
        QDialog* window = SettingsWindow();
        ASSERT_NE(window, nullptr);
        auto* button = window->findChild<QRadioButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        const QPalette before = form->palette();
        button->click();
        // Every window takes the application's palette from a posted event.
        static_cast<void>(QTest::qWaitFor([&] { return form->palette() != before; }, 1000));
        QCoreApplication::sendPostedEvents();
    }

    QTemporaryDir history;
};

struct ThemeCase {
    int line;
    const char* button;
    Theme theme;
    double text;
};

// The figures the themes promise: every text 4.5:1, 7:1 under high
// contrast; rings and edges 3:1.
const ThemeCase kThemes[] = {
    {__LINE__, "ThemeLight", Theme::kLight, 4.5},
    {__LINE__, "ThemeDark", Theme::kDark, 4.5},
    {__LINE__, "ThemeHighContrast", Theme::kHighContrast, 7.0},
};

TEST_F(AppearanceTest, EveryThemeKeepsItsContrastOnTheRenderedWindows) {
    // Every field with a text: postfix and result, then the status message.
    ClickButtons("1 + 2 = + =");
    ASSERT_FALSE(Text("States").isEmpty());
    form->findChild<THistoryWindow*>()->Open();
    auto* list = form->findChild<QListView*>(QStringLiteral("HistoryList"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->model()->rowCount(), 0);
    for (const ThemeCase& c : kThemes) {
        SCOPED_TRACE(c.line);
        ChooseTheme(c.button);
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form.get(); }));
        const QImage calculator = Grab(*form);
        for (QLabel* caption : OwnWidgets<QLabel>(*form)) {
            EXPECT_GE(TextContrast(calculator, RectIn(*caption, *form)), c.text)
                << caption->objectName().toStdString();
        }
        for (const char* field : {"InputSec", "States", "LOutput", "ResultOutput"}) {
            EXPECT_GE(TextContrast(calculator,
                                   RectIn(*Find<QWidget>(field), *form).adjusted(3, 3, -3, -3)),
                      c.text)
                << field;
        }
        for (QPushButton* button : OwnWidgets<QPushButton>(*form)) {
            EXPECT_GE(TextContrast(calculator, RectIn(*button, *form).adjusted(4, 4, -4, -4)),
                      c.text)
                << button->text().toStdString();
        }
        EXPECT_GE(FocusRingContrast(*Find<QWidget>("N5"), *Find<QWidget>("InputSec")), 3.0);
        EXPECT_GE(FocusRingContrast(*Find<QWidget>("InputSec"), *Find<QWidget>("N5")), 3.0);

        // The selected row of the history, with the window active and not.
        const QModelIndex first = list->model()->index(0, 0);
        list->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
        ASSERT_TRUE(list->selectionModel()->isSelected(first));
        for (QWidget* active :
             {static_cast<QWidget*>(list->window()), static_cast<QWidget*>(form.get())}) {
            active->activateWindow();
            EXPECT_TRUE(
                QTest::qWaitFor([active] { return QApplication::activeWindow() == active; }));
            const QImage rows = Grab(*list->viewport());
            EXPECT_GE(TextContrast(rows, list->visualRect(first)), c.text);
        }
        // And its ring when the list has the focus, against the selection.
        list->window()->activateWindow();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activeWindow() == list->window(); }));
        EXPECT_GE(RowFocusRingContrast(*list, *list->window()->findChild<QPushButton*>()), 3.0);
        EXPECT_TRUE(list->selectionModel()->isSelected(first)) << "measured on the selection";

        // The settings window's own texts and its check boxes' edges.
        QDialog* settingsWindow = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
        // All of it in view: on a screen lower than its choices they scroll.
        settingsWindow->resize(settingsWindow->sizeHint());
        const QImage settings = Grab(*settingsWindow);
        for (QLabel* label : settingsWindow->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            EXPECT_GE(TextContrast(settings, RectIn(*label, *settingsWindow)), c.text)
                << label->text().toStdString();
        }
        for (QAbstractButton* button : settingsWindow->findChildren<QAbstractButton*>()) {
            if (qobject_cast<QPushButton*>(button) != nullptr) continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
            const QRect contents = button->style()->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option,
                button);
            EXPECT_GE(TextContrast(settings,
                                   contents.translated(button->mapTo(settingsWindow, QPoint()))),
                      c.text)
                << button->text().toStdString();
            if (!check) continue;
            const QRect box = button->style()
                                  ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button)
                                  .translated(button->mapTo(settingsWindow, QPoint()));
            const Rgb edge = RgbAt(settings, QPoint(box.left(), box.center().y()));
            const Rgb outside = RgbAt(settings, QPoint(box.left() - 2, box.center().y()));
            EXPECT_GE(ContrastRatio(edge, outside), 3.0) << button->text().toStdString();
        }

        for (QSpinBox* spin : settingsWindow->findChildren<QSpinBox*>()) {
            // Enabled or not, its number stays legible.
            EXPECT_GE(
                TextContrast(settings, RectIn(*spin, *settingsWindow).adjusted(3, 3, -20, -3)),
                c.text)
                << spin->objectName().toStdString();
        }

        // The history window's own captions and buttons, enabled or not.
        QWidget& historyWindow = *list->window();
        const QImage historyImage = Grab(historyWindow);
        for (QLabel* label : OwnWidgets<QLabel>(historyWindow)) {
            if (label->text().isEmpty()) continue;
            EXPECT_GE(TextContrast(historyImage, RectIn(*label, historyWindow)), c.text)
                << label->objectName().toStdString();
        }
        for (QPushButton* button : OwnWidgets<QPushButton>(historyWindow)) {
            EXPECT_GE(
                TextContrast(historyImage, RectIn(*button, historyWindow).adjusted(4, 4, -4, -4)),
                c.text)
                << button->text().toStdString();
        }

        // The help's table and text, and a box's.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form.get(); }));
        QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_F1);
        auto* help = form->findChild<QDialog*>(QStringLiteral("HelpWindow"));
        ASSERT_NE(help, nullptr);
        const QImage helpShown = Grab(*help);
        auto* keyList = help->findChild<QListWidget*>(QStringLiteral("KeyList"));
        ASSERT_NE(keyList, nullptr);
        for (int row = 0; row < keyList->count(); row += 5) {
            const QRect item = keyList->visualItemRect(keyList->item(row));
            // Rows scrolled out of view are not drawn.
            if (!keyList->viewport()->rect().contains(item)) continue;
            const QRect shown = item.translated(keyList->viewport()->mapTo(help, QPoint()));
            EXPECT_GE(TextContrast(helpShown, shown.adjusted(1, 1, -1, -1)), c.text)
                << keyList->item(row)->text().toStdString();
        }
        EXPECT_GE(
            TextContrast(helpShown,
                         RectIn(*help->findChild<QLabel*>(QStringLiteral("AboutLabel")), *help)),
            c.text);
        help->close();
        QMessageBox box(QMessageBox::Warning, QStringLiteral("計算機"),
                        QStringLiteral("算式不完整！"), QMessageBox::Ok);
        box.show();
        const QImage boxShown = Grab(box);
        for (QLabel* label : OwnWidgets<QLabel>(box)) {
            if (label->text().isEmpty()) continue;
            EXPECT_GE(TextContrast(boxShown, RectIn(*label, box)), c.text);
        }
        EXPECT_GE(TextContrast(boxShown,
                               RectIn(*box.button(QMessageBox::Ok), box).adjusted(4, 4, -4, -4)),
                  c.text);
    }
}

TEST_F(AppearanceTest, TheSystemsThemeChangesNoPixelAndComesBackExactly) {
    ClickButtons("1 + 2 =");
    const QString style = QApplication::style()->name();
    const QImage before = Grab(*form);
    ChooseTheme("ThemeDark");
    EXPECT_NE(Grab(*form), before);
    ChooseTheme("ThemeSystem");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form.get(); }));
    EXPECT_EQ(QApplication::style()->name(), style);
    EXPECT_EQ(Grab(*form), before);
    EXPECT_EQ(settings::LoadSettings().settings.theme, Theme::kSystem);
}

TEST_F(AppearanceTest, TheChosenThemeIsSavedAndTheNextStartUsesIt) {
    ChooseTheme("ThemeHighContrast");
    EXPECT_EQ(settings::LoadSettings().settings.theme, Theme::kHighContrast);
    const QColor black = QApplication::palette().color(QPalette::Window);
    UseTheme(Theme::kSystem);
    settings::Settings chosen;
    chosen.theme = Theme::kHighContrast;
    Open(chosen);
    // Applied once the window has painted, as every setting is.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QApplication::palette().color(QPalette::Window) == black; }));
    EXPECT_EQ(black, QColor(Qt::black));
}

}  // namespace
