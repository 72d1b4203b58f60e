// Reading and setting the texts of Qt objects that the language tables speak of: caption, hint,
// string lists, selected index, main-menu items and the properties of numeric and text controls.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QObject;

namespace lang {

// Caption: a window's title, a tab page's tab text, a button's, label's or action's text, a group
// box's or menu's title, an edit's text; for other objects the dynamic property "Caption".
QString CaptionOf(const QObject* obj);
void SetCaption(QObject* obj, const QString& caption);

// Hint: a widget's tool tip (a tab page's tab tool tip), an action's status tip.
QString HintOf(const QObject* obj);
void SetHint(QObject* obj, const QString& hint);

// Items of list and combo boxes, lines of text edits, else the dynamic property "CaptionItems".
QStringList ItemsOf(const QObject* obj);
void SetItems(QObject* obj, const QStringList& items);

// The selected item of a list or combo box; -1 for none or another kind.
int SelectedIndexOf(const QObject* obj);
void SetSelectedIndex(QObject* obj, int index);

// The top-level items of a menu bar.
QList<QAction*> MainMenuItems(const QObject* obj);

// A named text property ("UnitStr", "LabelStr", "Text") of controls that keep such texts.
QString TextProperty(const QObject* obj, const char* name);
void SetTextProperty(QObject* obj, const char* name, const QString& text);

} // namespace lang
