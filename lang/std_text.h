// Qt's texts as the program's byte strings. Qt's own toStdString is compiled into Qt against the C++
// library's out-of-line string code; made here, the string comes from the program's own copy of that
// code, so a start that reads a language file maps none of the library's.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string>

namespace lang {

inline std::string StdBytes(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The text in UTF-8, as QString::toStdString gives it.
inline std::string StdText(const QString& text)
{
    return StdBytes(text.toUtf8());
}

} // namespace lang
