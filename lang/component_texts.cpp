// Text access to Qt objects, one branch per kind of widget.
#include "lang/component_texts.h"

#include "lang/qt_class_map.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QVariant>

namespace lang {
namespace {

// A text edit's lines as a string list holds them: no line for an empty text, none after a final
// line break.
QStringList LinesOf(const QString& text)
{
    // Splitting an empty text would give one empty line, and an empty edit would then never
    // compare equal to an empty list in SetItems.
    if (text.isEmpty()) return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only one trailing line goes: "a\nb\n" gives a and b, while "a\n\n" gives a and an empty
    // line.
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

// The first matching kind decides, so the order matters: a group box used as a tab page gives its
// tab text, not its own title. The object must not be null, and the casts rely on IsForm and
// PageControlOf accepting only widgets.
QString CaptionOf(const QObject* obj)
{
    if (IsForm(obj)) return static_cast<const QWidget*>(obj)->windowTitle();
    if (QTabWidget* tabs = PageControlOf(obj))
        return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(static_cast<const QWidget*>(obj))));
    if (auto* button = qobject_cast<const QAbstractButton*>(obj)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(obj)) return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(obj)) return group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(obj)) return edit->text();
    if (auto* menu = qobject_cast<const QMenu*>(obj)) return menu->title();
    if (auto* action = qobject_cast<const QAction*>(obj)) return action->text();
    // A missing property reads as an empty text, so callers cannot tell it from an empty caption.
    return obj->property("Caption").toString();
}

// Unchanged texts are not assigned again: a picture label would lose its picture to an empty text.
void SetCaption(QObject* obj, const QString& caption)
{
    if (CaptionOf(obj) == caption) return;
    // The branches follow the same order as in CaptionOf; otherwise the comparison above would
    // look at one text and the assignment would change another. The last branch sets the property
    // only where it already exists, so objects without a caption are left as they were.
    if (IsForm(obj))
        static_cast<QWidget*>(obj)->setWindowTitle(caption);
    else if (QTabWidget* tabs = PageControlOf(obj))
        tabs->setTabText(tabs->indexOf(static_cast<QWidget*>(obj)), caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(obj))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(obj))
        label->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(obj))
        group->setTitle(caption);
    else if (auto* edit = qobject_cast<QLineEdit*>(obj))
        edit->setText(caption);
    else if (auto* menu = qobject_cast<QMenu*>(obj))
        menu->setTitle(caption);
    else if (auto* action = qobject_cast<QAction*>(obj))
        action->setText(caption);
    else if (obj->property("Caption").isValid())
        obj->setProperty("Caption", caption);
}

QString HintOf(const QObject* obj)
{
    // A tab page is a widget too, so it has to be caught before the general widget branch, which
    // would return the page's own tool tip instead of the one on its tab.
    if (QTabWidget* tabs = PageControlOf(obj))
        return tabs->tabToolTip(tabs->indexOf(const_cast<QWidget*>(static_cast<const QWidget*>(obj))));
    if (auto* widget = qobject_cast<const QWidget*>(obj)) return widget->toolTip();
    // An action's tool tip falls back to its text when unset; its status tip is the hint proper.
    if (auto* action = qobject_cast<const QAction*>(obj)) return action->statusTip();
    return obj->property("Hint").toString();
}

// Works through the same kinds in the same order as HintOf. An object that is neither widget nor
// action and has no Hint property ignores the hint.
void SetHint(QObject* obj, const QString& hint)
{
    if (HintOf(obj) == hint) return;
    if (QTabWidget* tabs = PageControlOf(obj))
        tabs->setTabToolTip(tabs->indexOf(static_cast<QWidget*>(obj)), hint);
    else if (auto* widget = qobject_cast<QWidget*>(obj))
        widget->setToolTip(hint);
    else if (auto* action = qobject_cast<QAction*>(obj))
        action->setStatusTip(hint);
    else if (obj->property("Hint").isValid())
        obj->setProperty("Hint", hint);
}

QStringList ItemsOf(const QObject* obj)
{
    QStringList items;
    if (auto* list = qobject_cast<const QListWidget*>(obj)) {
        for (int i = 0; i < list->count(); ++i)
            items.append(list->item(i)->text());
    } else if (auto* combo = qobject_cast<const QComboBox*>(obj)) {
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
    } else if (auto* rich = qobject_cast<const QTextEdit*>(obj)) {
        // Reading as plain text drops the formatting, so two texts that differ only in formatting
        // give equal lines.
        items = LinesOf(rich->toPlainText());
    } else if (auto* plain = qobject_cast<const QPlainTextEdit*>(obj)) {
        items = LinesOf(plain->toPlainText());
    } else {
        items = obj->property("CaptionItems").toStringList();
    }
    return items;
}

// List and combo items are changed in place, so that what else an item carries stays with it; a
// text edit whose lines stay the same keeps its formatting.
void SetItems(QObject* obj, const QStringList& items)
{
    if (ItemsOf(obj) == items) return;
    if (auto* list = qobject_cast<QListWidget*>(obj)) {
        // takeItem hands the item over to the caller, hence the delete. Taking from the end leaves
        // the rows of the remaining items unchanged.
        while (list->count() > items.size())
            delete list->takeItem(list->count() - 1);
        // With three items present, a list of two has already lost its third and gets two new
        // texts here; a list of five renames three and appends two.
        for (int i = 0; i < items.size(); ++i) {
            if (i < list->count())
                list->item(i)->setText(items[i]);
            else
                list->addItem(items[i]);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(obj)) {
        // Removing the current item moves the current index, so a caller that wants to keep the
        // selection has to read SelectedIndexOf before the change and set it afterwards.
        while (combo->count() > items.size())
            combo->removeItem(combo->count() - 1);
        for (int i = 0; i < items.size(); ++i) {
            if (i < combo->count())
                combo->setItemText(i, items[i]);
            else
                combo->addItem(items[i]);
        }
    } else if (auto* rich = qobject_cast<QTextEdit*>(obj)) {
        // setPlainText replaces the whole document, which loses formatting, cursor position and
        // undo history.
        rich->setPlainText(items.join(QLatin1Char('\n')));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(obj)) {
        plain->setPlainText(items.join(QLatin1Char('\n')));
    } else {
        // Unlike Caption and Hint, the property is created if the object has none. An empty list
        // does not get this far in that case, as it equals what ItemsOf returns for a missing
        // property.
        obj->setProperty("CaptionItems", items);
    }
}

int SelectedIndexOf(const QObject* obj)
{
    if (auto* list = qobject_cast<const QListWidget*>(obj)) return list->currentRow();
    if (auto* combo = qobject_cast<const QComboBox*>(obj)) return combo->currentIndex();
    return -1;
}

// Setting the current row again would also select it, which the user would see.
void SetSelectedIndex(QObject* obj, int index)
{
    if (SelectedIndexOf(obj) == index) return;
    // An index past the end clears the selection: index 4 kept from a list of five becomes -1 when
    // only three items remain. An index of -1 passes through unchanged.
    if (auto* list = qobject_cast<QListWidget*>(obj))
        list->setCurrentRow(index < list->count() ? index : -1);
    else if (auto* combo = qobject_cast<QComboBox*>(obj))
        combo->setCurrentIndex(index < combo->count() ? index : -1);
}

QList<QAction*> MainMenuItems(const QObject* obj)
{
    // The list is a copy, but the actions in it still belong to the menu bar's side and must not
    // be deleted by the caller.
    if (auto* bar = qobject_cast<const QMenuBar*>(obj)) return bar->actions();
    return {};
}

// "Text" of an edit widget stated as a text control is the edit's own text.
QString TextProperty(const QObject* obj, const char* name)
{
    // The name is compared with regard to case, and other names or other kinds of object fall
    // through to the property of that name.
    if (qstrcmp(name, "Text") == 0) {
        if (auto* edit = qobject_cast<const QLineEdit*>(obj)) return edit->text();
        if (auto* plain = qobject_cast<const QPlainTextEdit*>(obj)) return plain->toPlainText();
        if (auto* rich = qobject_cast<const QTextEdit*>(obj)) return rich->toPlainText();
    }
    return obj->property(name).toString();
}

// Assigns without comparing first, unlike SetCaption and SetHint, so even an unchanged text resets
// the cursor and undo history of a multi-line edit. For other names the property is created if it
// does not exist.
void SetTextProperty(QObject* obj, const char* name, const QString& text)
{
    if (qstrcmp(name, "Text") == 0) {
        if (auto* edit = qobject_cast<QLineEdit*>(obj)) return edit->setText(text);
        if (auto* plain = qobject_cast<QPlainTextEdit*>(obj)) return plain->setPlainText(text);
        if (auto* rich = qobject_cast<QTextEdit*>(obj)) return rich->setPlainText(text);
    }
    obj->setProperty(name, text);
}

} // namespace lang
