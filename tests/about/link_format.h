// Reads back how a text control shows each character: as a link (blue, underlined) or plainly.
#pragma once

#include <QString>

#include <ostream>

class QTextEdit;

namespace about_test {

// One character per text position: '^' for a link character (colour 0,0,255, underlined, not bold
// or italic), ' ' for a plain one (neither blue nor underlined), '?' for anything in between.
// Line breaks count as plain.
QString LinkMask(const QTextEdit* edit);

// The mask that marks exactly the given substrings of text as links.
QString MaskOf(const QString& text, const QStringList& links);

} // namespace about_test

// Failed comparisons of texts print the text, not its characters one by one.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
