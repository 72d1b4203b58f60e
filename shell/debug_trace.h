// shell/debug_trace.h: the program's trace output, a logging category that is off unless asked for
// (QT_LOGGING_RULES="orrery.trace.debug=true").
#pragma once

#include <QLoggingCategory>
#include <QString>

class QTextEdit;

Q_DECLARE_LOGGING_CATEGORY(lcTrace)

namespace shell {

// Sends one line to the trace output.
void DebugTrace(const QString& line);

// Sends "hh:mm:ss:msec \t" (blank-padded to 2, 2, 2 and 4 places, local time) followed by the
// printf-style message to the trace output, and appends the same line to `edit` when one is given.
// Numbers are formatted in the C locale whatever the process locale is. Never throws. UI thread.
void DebugTraceFmt(QTextEdit* edit, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

} // namespace shell
