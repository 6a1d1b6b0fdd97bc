/*
 * Builds the settings dialog and keeps its controls and the shared UserSettings in step, both
 * ways. A control's signal runs ApplyWidgets, which reads the whole window into a new Settings and
 * hands it to UserSettings::Change; the Changed signal runs ShowSettings, which fills the controls
 * with their signals blocked, so the round trip ends there. The theme and zoom have their own
 * methods, called from BuildWidgets, ShowSettings and ApplyWidgets. A new control has to be built
 * and connected, blocked and filled in ShowSettings, and read in FromWidgets.
 */
#include "window/SettingsWindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "settings/SettingsFile.h"
#include "settings/UserSettings.h"
#include "window/LocaleGrouping.h"
#include "window/WindowTexts.h"

namespace {

template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A choice's text as a screen reader names it: without its Alt key, which
// the key binding already says ("固定小數位數(&D)" is "固定小數位數").
QString WithoutMnemonic(QString text) {
    // The first form drops the brackets with the key; the second drops a bare "&" that has a
    // character after it, so "&Close" becomes "Close".
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&(?=.)"));
    return text.remove(mnemonic);
}

// A scroll area that asks for room for all of what it holds, not Qt's
// default of a few dozen lines, and gets less only where the screen has less.
class WholeScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override {
        if (widget() == nullptr) return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        // The vertical bar's width is added even while it is hidden, so its appearing does not
        // squeeze the choices. With a frame of 1, a bar of 14 and contents of 300 by 500, the hint
        // is 316 by 502.
        return widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
    }
};

}  // namespace

TSettingsWindow::TSettingsWindow(UserSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("SettingsWindow"));
    setWindowTitle(SettingsTitleText());
    // Closing the calculator ends the program even while this is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The controls must exist before ShowSettings fills them. Their signals are connected by then,
    // but it blocks them, so opening the window changes no setting.
    BuildWidgets();
    ShowSettings(settings_.Current());
    connect(&settings_, &UserSettings::Changed, this, &TSettingsWindow::ShowSettings);
}

// Connects the spin boxes only after their ranges are set: setRange(1, ...) moves keepLastCount
// from 0 to 1, and an ApplyWidgets at that point would read controls that are still null.
void TSettingsWindow::BuildWidgets() {
    const SettingsTexts& texts = SettingsWindowTexts();
    auto* history = new QGroupBox(texts.historyGroup, this);
    historyAlways = Named(new QRadioButton(texts.historyAlways, history), "HistoryAlways");
    historySession = Named(new QRadioButton(texts.historySession, history), "HistorySession");
    historyNever = Named(new QRadioButton(texts.historyNever, history), "HistoryNever");
    keepLast = Named(new QCheckBox(texts.keepLast, history), "KeepLast");
    keepLastCount = Named(new QSpinBox(history), "KeepLastCount");
    // 0 is stored when the keepLast box is off, so the count itself starts at 1.
    keepLastCount->setRange(1, settings::kMaxKeepLast);
    keepLastCount->setSuffix(texts.keepLastUnit);
    keepLastCount->setAccessibleName(WithoutMnemonic(texts.keepLast));
    auto* keepRow = new QHBoxLayout;
    keepRow->addWidget(keepLast);
    keepRow->addWidget(keepLastCount);
    keepRow->addStretch();
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->addWidget(historyAlways);
    historyLayout->addWidget(historySession);
    historyLayout->addWidget(historyNever);
    historyLayout->addLayout(keepRow);

    auto* result = new QGroupBox(texts.resultGroup, this);
    // The three display buttons share the group box as parent, which makes them exclude each
    // other; the rows they sit in are layouts, not parents.
    significant = Named(new QRadioButton(texts.significant, result), "DisplaySignificant");
    fixedDecimals = Named(new QRadioButton(texts.decimals, result), "DisplayDecimals");
    decimals = Named(new QSpinBox(result), "DecimalsCount");
    decimals->setRange(0, settings::kMaxDecimals);
    decimals->setAccessibleName(WithoutMnemonic(texts.decimals));
    // The example shows the locale's own grouping.
    const std::string example = calc::GroupDigits(
        "1234567" + QLocale().decimalPoint().toStdString() + "5",
        QLocale().decimalPoint().toStdString(), LocaleGroupSeparator(), LocaleDigitGrouping());
    // Where the locale writes "," between threes and "." before decimals, the bracketed example
    // reads 1,234,567.5.
    grouping = Named(
        new QCheckBox(
            texts.grouping + QStringLiteral("（%1）").arg(QString::fromStdString(example)), result),
        "Grouping");
    auto* decimalsRow = new QHBoxLayout;
    decimalsRow->addWidget(fixedDecimals);
    decimalsRow->addWidget(decimals);
    decimalsRow->addStretch();
    atMostDecimals = Named(new QRadioButton(texts.atMostDecimals, result), "DisplayAtMostDecimals");
    maxDecimals = Named(new QSpinBox(result), "AtMostDecimalsCount");
    maxDecimals->setRange(0, settings::kMaxAtMostDecimals);
    maxDecimals->setAccessibleName(WithoutMnemonic(texts.atMostDecimals));
    auto* atMostRow = new QHBoxLayout;
    atMostRow->addWidget(atMostDecimals);
    atMostRow->addWidget(maxDecimals);
    atMostRow->addStretch();
    auto* resultLayout = new QVBoxLayout(result);
    resultLayout->addWidget(significant);
    resultLayout->addLayout(decimalsRow);
    resultLayout->addLayout(atMostRow);
    resultLayout->addWidget(grouping);

    auto* keys = new QGroupBox(texts.keysGroup, this);
    enterCalculates = Named(new QCheckBox(texts.enterCalculates, keys), "EnterCalculates");
    // Made before escapeClears and explainRefusals but shown below them, so the Tab order is set
    // by hand further down.
    alwaysOnTop = Named(new QCheckBox(texts.alwaysOnTop, keys), "AlwaysOnTop");
    auto* keysLayout = new QVBoxLayout(keys);
    keysLayout->addWidget(enterCalculates);
    escapeClears = Named(new QCheckBox(texts.escapeClears, keys), "EscapeClears");
    keysLayout->addWidget(escapeClears);
    explainRefusals = Named(new QCheckBox(texts.explainRefusals, keys), "ExplainRefusals");
    keysLayout->addWidget(explainRefusals);
    keysLayout->addWidget(alwaysOnTop);

    auto* location = new QLabel(SettingsLocationText(settings::SettingsLocation()), this);
    location->setWordWrap(true);
    location->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notSaved = Named(new QLabel(this), "SettingsNotSaved");
    notSaved->setWordWrap(true);
    notSaved->hide();
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(texts.close, QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("SettingsClose"));
    // Closing by the button goes the same way as Escape. There is nothing to undo: changes are
    // applied as they are made.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The choices scroll where the screen is lower than they are (a laptop
    // at scale 2); where it is not, the window is as tall as they are.
    auto* choices = new QWidget(this);
    auto* choicesLayout = new QVBoxLayout(choices);
    choicesLayout->setContentsMargins(0, 0, 0, 0);
    choicesLayout->addWidget(history);
    choicesLayout->addWidget(result);
    choicesLayout->addWidget(keys);
    choicesLayout->addWidget(BuildAppearance());
    choicesLayout->addWidget(location);
    choicesLayout->addWidget(notSaved);
    auto* scroll = Named(new WholeScrollArea(this), "SettingsChoices");
    scroll->setFrameShape(QFrame::NoFrame);
    // No sideways bar is needed: with setWidgetResizable the choices follow the viewport's width,
    // and the wrapping labels fold to it.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(choices);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);

    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(historyAlways),
          static_cast<QAbstractButton*>(historySession),
          static_cast<QAbstractButton*>(historyNever), static_cast<QAbstractButton*>(keepLast),
          static_cast<QAbstractButton*>(significant), static_cast<QAbstractButton*>(fixedDecimals),
          static_cast<QAbstractButton*>(grouping), static_cast<QAbstractButton*>(enterCalculates),
          static_cast<QAbstractButton*>(alwaysOnTop), static_cast<QAbstractButton*>(atMostDecimals),
          static_cast<QAbstractButton*>(escapeClears),
          static_cast<QAbstractButton*>(explainRefusals)}) {
        button->setAccessibleName(WithoutMnemonic(button->text()));
        connect(button, &QAbstractButton::toggled, this, &TSettingsWindow::ApplyWidgets);
    }
    // Only named here: BuildAppearance has already connected these, and a second connection would
    // apply each change twice.
    for (QRadioButton* theme : {themeSystem, themeLight, themeDark, themeHighContrast}) {
        theme->setAccessibleName(WithoutMnemonic(theme->text()));
    }
    // Tab walks the choices in the order they are shown.
    const auto inOrder = [](std::initializer_list<QWidget*> widgets) {
        // Needs at least one widget, as it + 1 is compared with the end. Four widgets make three
        // links.
        for (auto it = widgets.begin(); it + 1 != widgets.end(); ++it) {
            QWidget::setTabOrder(*it, *(it + 1));
        }
    };
    inOrder({decimals, atMostDecimals, maxDecimals, grouping});
    inOrder({enterCalculates, escapeClears, explainRefusals, alwaysOnTop});
    for (QSpinBox* spin : {keepLastCount, decimals, maxDecimals}) {
        connect(spin, &QSpinBox::valueChanged, this, &TSettingsWindow::ApplyWidgets);
    }
}

void TSettingsWindow::ShowSettings(const settings::Settings& now) {
    // Held until the method returns. Unblocked, the first setChecked could run ApplyWidgets on a
    // half-filled window and store a mix of old and new settings.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(historyAlways),  QSignalBlocker(historySession),
        QSignalBlocker(historyNever),   QSignalBlocker(keepLast),
        QSignalBlocker(keepLastCount),  QSignalBlocker(significant),
        QSignalBlocker(fixedDecimals),  QSignalBlocker(decimals),
        QSignalBlocker(grouping),       QSignalBlocker(enterCalculates),
        QSignalBlocker(alwaysOnTop),    QSignalBlocker(atMostDecimals),
        QSignalBlocker(maxDecimals),    QSignalBlocker(escapeClears),
        QSignalBlocker(explainRefusals)};
    historyAlways->setChecked(now.history == settings::HistoryMode::kAlways);
    historySession->setChecked(now.history == settings::HistoryMode::kThisSession);
    historyNever->setChecked(now.history == settings::HistoryMode::kNever);
    keepLast->setChecked(now.keepLast != 0);
    // With no limit stored the box is set to 1000, so ticking keepLast then starts from that, not
    // from a count used earlier.
    keepLastCount->setValue(now.keepLast != 0 ? now.keepLast : 1000);
    // A limit needs a history that is saved. Greyed controls keep their values and FromWidgets
    // still reads them, so the limit survives a switch to another mode.
    keepLastCount->setEnabled(now.keepLast != 0 && now.history == settings::HistoryMode::kAlways);
    keepLast->setEnabled(now.history == settings::HistoryMode::kAlways);
    // Exactly one of the three display buttons comes out on for any pair of flags; with both set,
    // fixed decimals win, as in ShownResult.
    significant->setChecked(!now.fixedDecimals && !now.atMostDecimals);
    fixedDecimals->setChecked(now.fixedDecimals);
    decimals->setValue(now.decimals);
    decimals->setEnabled(now.fixedDecimals);
    grouping->setChecked(now.grouping);
    enterCalculates->setChecked(now.enterCalculates);
    alwaysOnTop->setChecked(now.alwaysOnTop);
    ShowAppearance(now);
    atMostDecimals->setChecked(!now.fixedDecimals && now.atMostDecimals);
    maxDecimals->setValue(now.maxDecimals);
    maxDecimals->setEnabled(!now.fixedDecimals && now.atMostDecimals);
    escapeClears->setChecked(now.escapeClears);
    explainRefusals->setChecked(now.explainRefusals);
}

// Starts from default Settings, not from the current ones, so a field that neither this nor
// ReadAppearance sets goes to Change at its default. Theme and zoom are left to ReadAppearance.
settings::Settings TSettingsWindow::FromWidgets() const {
    settings::Settings chosen;
    chosen.history = historyNever->isChecked()     ? settings::HistoryMode::kNever
                     : historySession->isChecked() ? settings::HistoryMode::kThisSession
                                                   : settings::HistoryMode::kAlways;
    chosen.keepLast = keepLast->isChecked() ? keepLastCount->value() : 0;
    chosen.fixedDecimals = fixedDecimals->isChecked();
    chosen.decimals = decimals->value();
    chosen.grouping = grouping->isChecked();
    chosen.enterCalculates = enterCalculates->isChecked();
    chosen.alwaysOnTop = alwaysOnTop->isChecked();
    chosen.atMostDecimals = atMostDecimals->isChecked();
    chosen.maxDecimals = maxDecimals->value();
    chosen.escapeClears = escapeClears->isChecked();
    chosen.explainRefusals = explainRefusals->isChecked();
    return chosen;
}

void TSettingsWindow::ApplyWidgets() {
    // A radio button turning off and its neighbour on are two signals; the
    // second one sees the group as it ends up.
    settings::Settings chosen = FromWidgets();
    // With none of the three on, FromWidgets has fallen through to kAlways, which nobody chose.
    if (!historyAlways->isChecked() && !historySession->isChecked() && !historyNever->isChecked()) {
        return;
    }
    if (!ReadAppearance(chosen)) return;
    // With none on, both decimals flags are false, which would pass for a choice of significant
    // digits.
    if (!significant->isChecked() && !fixedDecimals->isChecked() && !atMostDecimals->isChecked()) {
        return;
    }
    // Taken before Change, since Current() may give the new settings afterwards.
    const bool wasSaved = settings_.Current().history == settings::HistoryMode::kAlways;
    const bool saved = settings_.Change(chosen);
    if (!saved) notSaved->setText(SettingsNotSavedText(settings::SettingsLocation()));
    notSaved->setVisible(!saved);
    // Sent whether or not the save worked, and only on leaving kAlways: from kThisSession to
    // kNever nothing is sent.
    if (wasSaved && chosen.history != settings::HistoryMode::kAlways) emit HistoryNoLongerSaved();
}
