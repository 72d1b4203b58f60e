#include "window/accessible_controls.h"

#include "window/display_label.h"
#include "window/hot_spot.h"
#include "window/orrery_main.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>

namespace window {
namespace {

// A key, a soft-menu label or a shift control: a push button whose press action is a mouse click
// on its middle, with its legend (or a shown label's text) as its name.
template <class Control> class TAccessibleButton : public QAccessibleWidget
{
  public:
    explicit TAccessibleButton(Control* control) : QAccessibleWidget(control, QAccessible::Button) {}

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        // A hidden soft-menu label takes no clicks, from the mouse or from here.
        if (actionName == pressAction()) {
            if (widget()->isVisible()) control()->Click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto* label = qobject_cast<const TDisplayLabel*>(widget())) return label->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The f and About controls and the shift labels lie outside the window's picture, where
        // no one sees or clicks them; a screen reader passes them by as well.
        const QWidget* parent = widget()->parentWidget();
        if (parent && !parent->rect().intersects(widget()->geometry()))
            state.invisible = state.offscreen = true;
        return state;
    }

  private:
    Control* control() const { return static_cast<Control*>(widget()); }
};

// A line of the display: its name is what it shows, and its text can be read character by character.
class TAccessibleLine : public QAccessibleWidget, public QAccessibleTextInterface
{
  public:
    explicit TAccessibleLine(TDisplayLabel* line) : QAccessibleWidget(line, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Shown();
        return QAccessibleWidget::text(t);
    }

    // The text interface: read only, without a selection or a cursor of its own.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Shown().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    QRect characterRect(int offset) const override
    {
        const QString shown = Shown();
        if (offset < 0 || offset >= shown.size()) return {};
        const auto* label = static_cast<const TDisplayLabel*>(widget());
        const QFontMetricsF metrics(label->TextFont());
        const QRect area = label->contentsRect();
        const qreal left = area.left() + metrics.horizontalAdvance(shown.left(offset));
        const QRectF box(left, area.top(), metrics.horizontalAdvance(shown.at(offset)), area.height());
        return QRect(label->mapToGlobal(box.topLeft().toPoint()), box.size().toSize());
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

  private:
    QString Shown() const { return static_cast<const TDisplayLabel*>(widget())->text(); }
};

// What a screen reader may list of the window: a control that is shown, lies on the picture and has a
// name. The skin underneath, the hidden soft-menu labels and annunciators and the controls outside
// the picture stay out, so that every entry is something a person could see or press.
bool Listed(QWidget& window, QWidget& child)
{
    if (child.isWindow() || child.isHidden() || !window.rect().intersects(child.geometry())) return false;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&child);
    return face && !face->text(QAccessible::Name).isEmpty();
}

// The calculator window: a frame named after the program, whose children are the listed controls.
class TAccessibleFrame : public QAccessibleWidget
{
  public:
    explicit TAccessibleFrame(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return QStringLiteral("Orrery");
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QWidgetList children = Children();
        if (index < 0 || index >= children.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child) return -1;
        return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

  private:
    QWidgetList Children() const
    {
        QWidgetList listed;
        for (QWidget* child : widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (Listed(*widget(), *child)) listed << child;
        return listed;
    }
};

// The application: Qt lists its windows but leaves pop-up windows out, so a screen reader would
// find no open menu. The pop-up menu is listed after the windows while it is shown, and its Size
// submenu under its item.
class TAccessibleApplication : public QAccessibleApplication
{
  public:
    int childCount() const override
    {
        return QAccessibleApplication::childCount() + static_cast<int>(Menus().size());
    }
    QAccessibleInterface* child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows) return QAccessibleApplication::child(index);
        const QWidgetList menus = Menus();
        if (index - windows >= menus.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(menus.at(index - windows));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int window = QAccessibleApplication::indexOfChild(child);
        if (window >= 0 || !child) return window;
        const int menu = static_cast<int>(Menus().indexOf(qobject_cast<QWidget*>(child->object())));
        return menu < 0 ? -1 : QAccessibleApplication::childCount() + menu;
    }

  private:
    static QWidgetList Menus()
    {
        QWidgetList shown;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(top) && top->isVisible() && !qobject_cast<QMenu*>(top->parentWidget()))
                shown << top; // a submenu is found through its item
        return shown;
    }
};

QAccessibleInterface* ControlInterface(const QString&, QObject* object)
{
    if (object == QCoreApplication::instance()) return new TAccessibleApplication;
    if (auto* window = qobject_cast<TOrreryMain*>(object)) return new TAccessibleFrame(window);
    if (auto* spot = qobject_cast<THotSpot*>(object)) return new TAccessibleButton<THotSpot>(spot);
    if (auto* label = qobject_cast<TDisplayLabel*>(object)) {
        if (label->Role() == LabelRole::Plain) return new TAccessibleLine(label);
        return new TAccessibleButton<TDisplayLabel>(label);
    }
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    static const bool installed = [] {
        QAccessible::installFactory(ControlInterface);
        // The application's interface may have been made before the factory was there: the next
        // question then makes ours.
        if (QCoreApplication::instance()) {
            QAccessibleInterface* made = QAccessible::queryAccessibleInterface(QCoreApplication::instance());
            if (made && !dynamic_cast<TAccessibleApplication*>(made))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        }
        return true;
    }();
    (void)installed;
}

} // namespace window
