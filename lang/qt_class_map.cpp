// Mapping Qt classes to the component classes of the language tables.
#include "lang/qt_class_map.h"

#include "lang/class_tables.h"
#include "lang/std_text.h"

#include <QAction>
#include <QMetaObject>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

#include <array>

namespace lang {
namespace {

// Gives each Qt object the component class name by which the language tables are searched.
// ClassNameOf tries the stated property first, then the cases that depend on an object's place or
// settings (plain windows, tab pages, masked edits), and last the ordered table of Qt classes.
// IsForm builds on that answer, while ShortClassName gives the object's real C++ class.
struct QtClassRow
{
    const char* qtClass;
    const char* className;
};

// Tested in order with QObject::inherits, so derived Qt classes come before their bases.
constexpr std::array<QtClassRow, 20> QtClassRows = {{
    {"QMainWindow", "TForm"},         {"QDialog", "TForm"},
    {"QMenuBar", "TMainMenu"},        {"QMenu", "TMenuItem"},
    {"QAction", "TAction"},           {"QCheckBox", "TCheckBox"},
    {"QRadioButton", "TRadioButton"}, {"QToolButton", "TToolButton"},
    {"QAbstractButton", "TButton"},   {"QLabel", "TLabel"},
    {"QGroupBox", "TGroupBox"},       {"QListWidget", "TListBox"},
    {"QComboBox", "TComboBox"},       {"QLineEdit", "TEdit"},
    {"QTextEdit", "TRichEdit"},       {"QPlainTextEdit", "TMemo"},
    {"QTabWidget", "TPageControl"},   {"QTabBar", "TTabControl"},
    {"QTableView", "TStringGrid"},    {"QFrame", "TPanel"},
}};

// The first class up obj's hierarchy that Qt itself declares (its name starts with "Q").
QString NearestQtClass(const QObject* obj)
{
    // Starts at the object's own class, so a program class derived from QDialog gives QDialog, and
    // a plain QLabel gives QLabel.
    for (const QMetaObject* meta = obj->metaObject(); meta; meta = meta->superClass()) {
        const QString name = QString::fromLatin1(meta->className());
        if (name.startsWith(QLatin1Char('Q'))) return name;
    }
    return {};
}

bool IsPlainWindow(const QObject* obj)
{
    const auto* widget = qobject_cast<const QWidget*>(obj);
    if (!widget || !widget->isWindow()) return false;
    const Qt::WindowType type = widget->windowType();
    // The nearest Qt class must be QWidget itself, so a label or frame shown as a window keeps its
    // own table class.
    return (type == Qt::Window || type == Qt::Dialog) && NearestQtClass(obj) == QLatin1String("QWidget");
}

} // namespace

QString ClassNameOf(const QObject* obj)
{
    if (!obj) return {};
    const QVariant stated = obj->property(LangClassProperty);
    // An empty stated name also ends the search, which lets a widget opt out of the mapping.
    if (stated.isValid()) return stated.toString();
    if (IsPlainWindow(obj)) return QStringLiteral("TForm");
    // Must come before the table, or a page that is a group box or frame would be named by its own
    // class.
    if (PageControlOf(obj)) return QStringLiteral("TTabSheet");
    const QString qtClass = NearestQtClass(obj);
    if (qtClass == QLatin1String("QLineEdit") && !obj->property("inputMask").toString().isEmpty())
        return QStringLiteral("TMaskEdit");
    for (const QtClassRow& row : QtClassRows) {
        // Scroll areas, stacked widgets and splitters are frames too, but carry no texts of their own.
        if (QLatin1String(row.qtClass) == QLatin1String("QFrame") && qtClass != QLatin1String("QFrame"))
            continue;
        if (obj->inherits(row.qtClass)) return QString::fromLatin1(row.className);
    }
    return {};
}

bool IsForm(const QObject* obj)
{
    return obj && DescendsFrom(StdText(ClassNameOf(obj)), "TForm");
}

QString ShortClassName(const QObject* obj)
{
    const QString full = QString::fromLatin1(obj->metaObject()->className());
    // For lang::TFrmAbout the last :: is at 4, so the name starts at 6. The object must not be
    // null here.
    const qsizetype colon = full.lastIndexOf(QLatin1String("::"));
    return colon < 0 ? full : full.mid(colon + 2);
}

bool IsQtInternal(const QObject* obj)
{
    return obj->objectName().startsWith(QLatin1String("qt_"));
}

QTabWidget* PageControlOf(const QObject* obj)
{
    const auto* widget = qobject_cast<const QWidget*>(obj);
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent.
    if (!widget || !qobject_cast<QStackedWidget*>(widget->parentWidget())) return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget());
    // The indexOf test rejects a widget in some other stack that merely sits inside a tab widget.
    return tabs && tabs->indexOf(const_cast<QWidget*>(widget)) >= 0 ? tabs : nullptr;
}

} // namespace lang
