// Character-by-character view of the link styling in a text control.
#include "tests/about/link_format.h"

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace about_test {
namespace {

// Turns the formatting of a text control into a plain string that tests can compare, one character
// per text position. LinkMask reads the actual formats, while MaskOf builds the expected string
// from the text and its links.
QChar classify(const QTextCharFormat& format)
{
    const bool blue =
        format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color() == QColor(0, 0, 255);
    const bool underlined = format.fontUnderline();
    const bool emphasised =
        format.fontWeight() > QFont::Normal || format.fontItalic() || format.fontStrikeOut();
    if (blue && underlined && !emphasised) return QLatin1Char('^');
    if (!blue && !underlined) return QLatin1Char(' ');
    // Half-styled text, or a link with added emphasis. MaskOf never marks a position this way, so
    // the comparison fails there.
    return QLatin1Char('?');
}

} // namespace

QString LinkMask(const QTextEdit* edit)
{
    // characterCount includes the last block's separator: "ab" and "cd" on two lines count 6,
    // giving a mask of 5.
    const QTextDocument* document = edit->document();
    // Block separators belong to no fragment; they stay plain.
    QString mask(document->characterCount() - 1, QLatin1Char(' '));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QChar kind = classify(fragment.charFormat());
            for (int i = 0; i < fragment.length(); ++i)
                mask[fragment.position() + i] = kind;
        }
    return mask;
}

QString MaskOf(const QString& text, const QStringList& links)
{
    QString mask(text.size(), QLatin1Char(' '));
    qsizetype from = 0;
    for (const QString& link : links) {
        // Searching on from the previous link means links must be listed in text order.
        const qsizetype at = text.indexOf(link, from);
        if (at < 0) return QStringLiteral("<no \"%1\" in the text>").arg(link);
        for (qsizetype i = 0; i < link.size(); ++i)
            mask[at + i] = QLatin1Char('^');
        from = at + link.size();
    }
    return mask;
}

} // namespace about_test
