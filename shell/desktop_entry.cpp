// shell/desktop_entry.cpp: writing a desktop entry's keys so that launchers read back exactly our values.
#include "shell/desktop_entry.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace shell {
namespace {

[[noreturn]] void refuse(const QString& executable, const char* why)
{
    throw std::runtime_error(QStringLiteral("No desktop shortcut can start \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(executable), QString::fromUtf8(why))
                                 .toStdString());
}

bool isForbiddenControl(QChar c)
{
    return (c.unicode() < 0x20 && c != '\t' && c != '\n' && c != '\r') || c.unicode() == 0x7f;
}

// One argument of Exec in double quotes, with the characters that stay special inside the quotes
// escaped; every argument is quoted, which is always allowed.
QString quoteArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

QString EscapeEntryString(const QString& value)
{
    const qsizetype leading =
        std::find_if(value.begin(), value.end(), [](QChar c) { return c != ' '; }) - value.begin();
    const qsizetype trailingFrom =
        value.size() -
        (std::find_if(value.rbegin(), value.rend(), [](QChar c) { return c != ' '; }) - value.rbegin());
    QString escaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == '\\')
            escaped += QStringLiteral("\\\\");
        else if (c == '\n')
            escaped += QStringLiteral("\\n");
        else if (c == '\r')
            escaped += QStringLiteral("\\r");
        else if (c == '\t')
            escaped += QStringLiteral("\\t");
        else if (c == ' ' && (i < leading || i >= trailingFrom))
            escaped += QStringLiteral("\\s");
        else
            escaped += c;
    }
    return escaped;
}

QString ExecValue(const QString& executable)
{
    if (!QFileInfo(executable).isAbsolute()) refuse(executable, "the path is not absolute");
    if (std::any_of(executable.begin(), executable.end(), isForbiddenControl))
        refuse(executable, "the path contains a control character");
    QString command = quoteArgument(executable);
    const bool hasPercent = executable.contains('%');
    if (hasPercent) {
        // Launchers look the program up before they expand "%%", so a path with "%" would never be
        // found; `env` runs it instead, but `env` takes an argument with "=" for a variable.
        if (executable.contains('=')) refuse(executable, "the path contains both \"%\" and \"=\"");
        command.replace('%', QStringLiteral("%%"));
        command.prepend(QStringLiteral("env "));
    }
    return EscapeEntryString(command);
}

QString DesktopEntryText(const DesktopEntry& entry)
{
    const QString exec = ExecValue(entry.executable);
    const QString folder = QFileInfo(entry.executable).absolutePath();
    return QStringLiteral("[Desktop Entry]\n"
                          "Version=1.0\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Comment=%2\n"
                          "Exec=%3\n"
                          "Path=%4\n"
                          "Icon=%5\n"
                          "Terminal=false\n")
        .arg(EscapeEntryString(entry.name), EscapeEntryString(entry.comment), exec, EscapeEntryString(folder),
             EscapeEntryString(entry.icon));
}

} // namespace shell
