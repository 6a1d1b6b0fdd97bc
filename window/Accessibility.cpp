#include "window/Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QFrame>
#include <QPushButton>
#include <QVariant>

namespace {

constexpr const char* kKeyProperty = "calculatorKey";

// A window the user moves and closes: AT-SPI's frame. Its name is the title.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
};

// A push button as Qt describes one, plus the key that presses it.
class KeyedButtonAccessible : public QAccessibleWidget {
public:
    explicit KeyedButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Accelerator) return Key();
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return Button()->text();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = Button()->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(Button())) {
            state.defaultButton = push->isDefault();
        }
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (Button()->isEnabled()) Button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action != pressAction()) return QAccessibleWidget::keyBindingsForAction(action);
#if defined(Q_OS_LINUX)
        // In AT-SPI's form, "<mnemonic>;<full path>;<accelerator>", which a
        // screen reader reads: the key is an accelerator, since it presses
        // the button from anywhere in the window.
        return {QStringLiteral(";;") + Key()};
#else
        return {Key()};
#endif
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
    QString Key() const { return widget()->property(kKeyProperty).toString(); }
};

// The announcer as a notification; its name is the message.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}
};

bool IsPlainWindow(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (widget == nullptr || !widget->isWindow() || widget->windowType() != Qt::Window)
        return false;
    // Qt's own windows (dialogs, boxes, menus) keep the roles Qt gives them.
    const QMetaObject* type = widget->metaObject();
    return type == &QWidget::staticMetaObject || type->superClass() == &QWidget::staticMetaObject;
}

QAccessibleInterface* CreateAccessible(const QString& className, QObject* object) {
    // Asked once for each class the object derives from, the most derived
    // first; answered only for that one.
    if (className != QLatin1String(object->metaObject()->className())) return nullptr;
    if (auto* announcer = qobject_cast<Announcer*>(object)) {
        return new AnnouncerAccessible(announcer);
    }
    if (IsPlainWindow(object)) return new WindowAccessible(static_cast<QWidget*>(object));
    // A plain frame inside a window (the panel around the buttons) is a
    // panel; Qt calls it a border, which AT-SPI reads as a top-level frame.
    if (object->metaObject() == &QFrame::staticMetaObject &&
        !static_cast<QWidget*>(object)->isWindow()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        if (button->property(kKeyProperty).isValid()) return new KeyedButtonAccessible(button);
    }
    return nullptr;
}

}  // namespace

void InstallWindowAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&CreateAccessible);
        return true;
    }();
    (void)installed;
}

void SetButtonKey(QAbstractButton& button, const QString& key) {
    button.setProperty(kKeyProperty, key);
    // With an assistive technology listening, Qt may have described the
    // button already, while it was being made; that description goes, and
    // the next question gets one with the key.
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(&button);
    if (described != nullptr && dynamic_cast<KeyedButtonAccessible*>(described) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
    }
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Announcer"));
    hide();
}

void Announcer::Announce(const QString& message) {
    setAccessibleName(message);
    // A notification is announced when it shows; this one shows each message.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
