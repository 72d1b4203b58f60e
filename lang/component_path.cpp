// Owners and component paths over Qt's object tree.
#include "lang/component_path.h"

#include "lang/qt_class_map.h"

#include <QObject>

namespace lang {

QObject* OwnerOf(const QObject* component)
{
    if (IsForm(component)) return component->parent();
    // The nearest enclosing form wins, so group boxes and other containers in between leave no
    // trace in the path.
    for (QObject* up = component->parent(); up; up = up->parent())
        if (IsForm(up)) return up;
    return component->parent();
}

QString ComponentPath(const QObject* component, const QString& sectionName)
{
    if (IsForm(component)) return component->objectName();
    QString path;
    // A button Ok on form Main first gives "Ok."; at Main the walk breaks on the class name, or
    // adds nothing if Main has no named owner, and chopping the dot leaves "Ok".
    for (const QObject* n = component; n && !n->objectName().isEmpty(); n = OwnerOf(n)) {
        if (ShortClassName(n).compare(sectionName, Qt::CaseInsensitive) == 0) break;
        const QObject* owner = OwnerOf(n);
        if (owner && !owner->objectName().isEmpty()) path.prepend(n->objectName() + QLatin1Char('.'));
    }
    if (path.startsWith(QLatin1Char('.'))) path.remove(0, 1);
    if (path.endsWith(QLatin1Char('.'))) path.chop(1);
    return path;
}

} // namespace lang
