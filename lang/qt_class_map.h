// The one place where Qt's classes are given the component class names of the read and write tables.
#pragma once

#include <QString>

class QObject;
class QTabWidget;
class QWidget;

namespace lang {

// Dynamic property by which a widget states its class name for the tables, e.g. "TTntListBox".
inline constexpr char LangClassProperty[] = "langClass";

// The table class name of obj: its LangClassProperty, else the name its Qt class maps to; empty when
// no row can apply.
QString ClassNameOf(const QObject* obj);

// A form is a top-level window: a main window, a dialog or a plain widget shown as a window, or any
// object whose stated class descends from TForm. Menus and other pop-ups are not forms.
bool IsForm(const QObject* obj);

// The C++ class name without its namespace ("TFrmAbout"): what a section is named by when class names
// are chosen, and what ends a component path.
QString ShortClassName(const QObject* obj);

// Objects that Qt creates inside its own widgets (named "qt_..."): never given entries themselves.
bool IsQtInternal(const QObject* obj);

// The tab widget whose page obj is, or null.
QTabWidget* PageControlOf(const QObject* obj);

} // namespace lang
