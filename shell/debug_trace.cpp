// shell/debug_trace.cpp: trace lines to the orrery.trace category and, optionally, an edit control.
#include "shell/debug_trace.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QTime>

#include <cstdarg>

Q_LOGGING_CATEGORY(lcTrace, "orrery.trace", QtWarningMsg)

namespace shell {
namespace {

// Set while a line is being appended to an edit control: a handler of that control's change that
// traces again would otherwise recurse without end.
bool appending = false;

void appendTo(QTextEdit* edit, const QString& line)
{
    if (appending) return;
    appending = true;
    struct Reset
    {
        ~Reset() { appending = false; }
    } reset;
    // Each line on a line of its own, with no empty line left at the end.
    const QString text = edit->document()->toPlainText();
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text.isEmpty() || text.endsWith('\n') ? line : '\n' + line);
}

} // namespace

void DebugTrace(const QString& line)
{
    qCDebug(lcTrace).noquote() << line;
}

void DebugTraceFmt(QTextEdit* edit, const char* format, ...)
{
    // Tracing must never disturb what is being traced, so every fault stops here.
    try {
        const QTime now = QTime::currentTime();
        QString line =
            QString::asprintf("%2d:%2d:%2d:%4d \t", now.hour(), now.minute(), now.second(), now.msec());
        va_list args;
        va_start(args, format);
        line += QString::vasprintf(format ? format : "", args); // Qt's own formatter: C locale
        va_end(args);
        if (line.endsWith('\n')) line.chop(1);
        DebugTrace(line);
        if (edit) appendTo(edit, line);
    } catch (...) {
    }
}

} // namespace shell
