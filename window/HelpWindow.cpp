/*
 * Shows the keys and their actions in a non-modal dialog, between an introduction and the About
 * text. Each row is stored twice in one list item: as joined display text for screen readers, and
 * as two data roles that the delegate paints in columns and HelpRows reads back. FillList is the
 * one way rows get in, for the first opening and for later changes. It also renews the delegate
 * and the heading, because both depend on the widest keys text. Later calls find the list and
 * heading by object name, so those names must stay as they are.
 */
#include "window/HelpWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "window/HelpTexts.h"
#include "window/WindowKeys.h"
#include "window/WindowPlacement.h"
#include "window/WindowTexts.h"

namespace {

// The columns are kept apart from the display text, so neither painting nor HelpRows has to split
// a joined string in which the separator could also be part of a key.
constexpr int kKeysRole = Qt::UserRole;
constexpr int kActionRole = Qt::UserRole + 1;
// The space between the two columns, and around a row's text.
constexpr int kColumnGap = 16;
constexpr int kRowPadding = 6;

// Paints a row as two columns, the keys and what they do, while the row
// itself stays one item, so a screen reader reads it as one line.
class KeyRowDelegate : public QStyledItemDelegate {
public:
    // `keysWidth` is fixed for the delegate's life; rows with a wider keys text need a new
    // delegate, which FillList makes.
    KeyRowDelegate(int keysWidth, QObject* parent)
        : QStyledItemDelegate(parent), keysWidth_(keysWidth) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // With the text gone, the style draws only the background, selection and focus; the two
        // columns are drawn over it below.
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const bool selected = (item.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->setPen(item.palette.color(QPalette::Normal,
                                           selected ? QPalette::HighlightedText : QPalette::Text));
        QRect keys = text.adjusted(kRowPadding / 2, 0, 0, 0);
        keys.setWidth(keysWidth_);
        QRect action = text;
        // QRect::right() is the last pixel inside, hence the + 1. With a keys width of 100 and
        // text starting at x = 0, the keys take 3 to 102 and the action starts at 119.
        action.setLeft(keys.right() + 1 + kColumnGap);
        const auto draw = [&](const QRect& room, int role) {
            const QString shown = item.fontMetrics.elidedText(index.data(role).toString(),
                                                              Qt::ElideRight, room.width());
            painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
        };
        draw(keys, kKeysRole);
        draw(action, kActionRole);
        painter->restore();
    }

    // The width is what the row needs without eliding: keys 100 and action 200 give 6 + 100 + 16 +
    // 200 + 6 = 328.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics& metrics = option.fontMetrics;
        const int action = metrics.horizontalAdvance(index.data(kActionRole).toString());
        return {kRowPadding + keysWidth_ + kColumnGap + action + kRowPadding,
                metrics.height() + kRowPadding};
    }

private:
    int keysWidth_;
};

// A list that asks for room for all its rows, and gets less where the
// screen has less: then it scrolls.
class KeyList : public QListWidget {
public:
    using QListWidget::QListWidget;

    QSize sizeHint() const override {
        int width = 0;
        int height = 0;
        for (int row = 0; row < count(); ++row) {
            const QSize one = sizeHintForIndex(model()->index(row, 0));
            width = std::max(width, one.width());
            height += one.height();
        }
        const int frame = 2 * frameWidth();
        // The scroll bar's width is counted even when all rows fit, so the bar does not take room
        // from the widest row when it appears.
        return {width + frame + verticalScrollBar()->sizeHint().width(), height + frame};
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        // Told only of the list, a screen reader says "a list of 18 items"
        // and not the row the user is on. Qt tells of the list after this
        // handler, so the row is told once that is done.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // This runs from the event loop, when the focus may have moved on or the list may
                // have been emptied, so both are checked again.
                if (!QAccessible::isActive() || !hasFocus() || currentRow() < 0) return;
                QAccessibleEvent focus(this, QAccessible::Focus);
                focus.setChild(currentRow());
                QAccessible::updateAccessibility(&focus);
            },
            Qt::QueuedConnection);
    }
};

// The heading counts as well, so a list of short keys still leaves room for it. Callers pass the
// list's own font metrics, so the delegate and the heading work from the same width.
int KeysColumnWidth(const QList<KeyHelpRow>& rows, const QFontMetrics& metrics) {
    int width = metrics.horizontalAdvance(HelpKeysHeader());
    for (const KeyHelpRow& row : rows) width = std::max(width, metrics.horizontalAdvance(row.keys));
    return width;
}

void FillList(QListWidget& list, const QList<KeyHelpRow>& rows) {
    // Read before clear(), which drops the current row. An empty list reports -1, so the first
    // fill starts at row 0.
    const int current = std::max(0, list.currentRow());
    list.clear();
    for (const KeyHelpRow& row : rows) {
        auto* item = new QListWidgetItem(HelpRowText(row.keys, row.action), &list);
        item->setData(kKeysRole, row.keys);
        item->setData(kActionRole, row.action);
    }
    const int keysWidth = KeysColumnWidth(rows, list.fontMetrics());
    QAbstractItemDelegate* old = list.itemDelegate();
    list.setItemDelegate(new KeyRowDelegate(keysWidth, &list));
    // A view does not own its delegate, so the replaced one would stay until the list dies. The
    // parent check limits the deletion to delegates that belong to this list.
    if (old != nullptr && old->parent() == &list) old->deleteLater();
    // On the first fill the heading does not exist yet and gets its width from ColumnHeaders; on
    // later fills it is resized here to stay above its column.
    if (auto* header = list.parentWidget()->findChild<QLabel*>(QStringLiteral("KeysHeader"))) {
        header->setFixedWidth(keysWidth + kRowPadding / 2);
    }
    // The same row number is kept, not the same key: with row 5 current and only 3 new rows, row 2
    // becomes current.
    if (list.count() > 0) list.setCurrentRow(std::min(current, list.count() - 1));
}

QWidget* ColumnHeaders(QWidget* parent, int keysWidth) {
    auto* headers = new QWidget(parent);
    auto* layout = new QHBoxLayout(headers);
    layout->setContentsMargins(kRowPadding, 0, 0, 0);
    layout->setSpacing(kColumnGap);
    auto* keys = new QLabel(QStringLiteral("<b>%1</b>").arg(HelpKeysHeader()), headers);
    keys->setObjectName(QStringLiteral("KeysHeader"));
    keys->setFixedWidth(keysWidth + kRowPadding / 2);
    layout->addWidget(keys);
    layout->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(HelpActionHeader()), headers), 1);
    return headers;
}

QLabel* HowTo(QWidget* parent) {
    auto* howTo = new QLabel(HelpHowToText(), parent);
    howTo->setObjectName(QStringLiteral("HowToLabel"));
    howTo->setWordWrap(true);
    // Reachable with Tab and readable line by line, as the rows are.
    howTo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    howTo->setFocusPolicy(Qt::StrongFocus);
    return howTo;
}

}  // namespace

void ShowAboutBox(QWidget* parent) { QMessageBox::about(parent, AboutActionText(), AboutText()); }

// `parent` must not be null, since its reference is needed to size and place the window. The
// pointer returned is valid only until the user closes the window.
QWidget* OpenHelpWindow(QWidget* parent, const QList<KeyHelpRow>& rows) {
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("HelpWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the calculator ends the program even while help is open, also
    // where the platform does not tie the two windows together.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setWindowTitle(HelpActionText());
    auto* closeKeys = new QShortcut(window);
    closeKeys->setKeys(CloseKeys());
    QObject::connect(closeKeys, &QShortcut::activated, window, &QWidget::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(HowTo(window));
    auto* list = new KeyList(window);
    list->setObjectName(QStringLiteral("KeyList"));
    list->setAccessibleName(HelpKeyListTitle());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A few rows at least, however small the screen.
    list->setMinimumHeight(4 * (list->fontMetrics().height() + kRowPadding));
    // Filled before the headings are made, so that the list already has its rows when the layout
    // asks for its size.
    FillList(*list, rows);
    layout->addWidget(ColumnHeaders(window, KeysColumnWidth(rows, list->fontMetrics())));
    // The stretch gives spare height to the list and leaves the texts around it at their own size.
    layout->addWidget(list, 1);
    auto* about = new QLabel(AboutText(), window);
    about->setObjectName(QStringLiteral("AboutLabel"));
    about->setOpenExternalLinks(true);
    about->setTextInteractionFlags(Qt::TextBrowserInteraction);
    layout->addWidget(about);
    // The introduction above can take the focus too; the list gets it so that the arrow keys move
    // through the rows at once.
    list->setFocus();
    FitOnScreen(*window, *parent);
    PlaceBeside(*window, *parent);
    window->show();
    return window;
}

// Does nothing when `help` has no such list. The lookup uses QListWidget because KeyList declares
// no Q_OBJECT and so has no type of its own to be found by.
void SetHelpRows(QWidget& help, const QList<KeyHelpRow>& rows) {
    if (auto* list = help.findChild<QListWidget*>(QStringLiteral("KeyList"))) FillList(*list, rows);
}

QList<KeyHelpRow> HelpRows(const QWidget& help) {
    QList<KeyHelpRow> rows;
    if (const auto* list = help.findChild<QListWidget*>(QStringLiteral("KeyList"))) {
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            rows.append({item->data(kKeysRole).toString(), item->data(kActionRole).toString()});
        }
    }
    return rows;
}
