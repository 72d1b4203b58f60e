// Component paths, the entry-name prefix by which a component's texts are stored in its form section.
#pragma once

#include <QString>

class QObject;

namespace lang {

// A form's owner is its parent object; every other component is owned by the form it lies in, as
// a form designer owns all the components placed on a form, whatever container holds them. So a
// component's entries stay the same when a layout moves it into another group box. Null when the
// component lies in no form.
QObject* OwnerOf(const QObject* component);

// Walks up the owners: each named component whose owner is named puts its name and a dot in front;
// the walk stops at an unnamed component or at one whose class name equals sectionName (case
// ignored). One leading and one trailing dot are removed. A form's path is its own name.
QString ComponentPath(const QObject* component, const QString& sectionName);

} // namespace lang
