#include "window/accessible_controls.h"

#include "window/display_label.h"
#include "window/hot_spot.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>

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

QAccessibleInterface* ControlInterface(const QString&, QObject* object)
{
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
        return true;
    }();
    (void)installed;
}

} // namespace window
