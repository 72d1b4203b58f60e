// Finding and styling the links of the About text.
#include "about/rich_links.h"

#include <QColor>
#include <QPalette>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace about {
namespace {

// The prefixes that start a web link, in lower case.
const std::array<QString, 3> WebPrefixes = {QStringLiteral("http:/"), QStringLiteral("https:/"),
                                            QStringLiteral("www.")};

bool isSeparator(QChar c)
{
    return c.unicode() <= 32;
}

// The character at a 1-based position; outside the text it reads as a separator (code 0).
QChar charAt(const QString& text, int position)
{
    return position >= 1 && position <= text.size() ? text.at(position - 1) : QChar(0);
}

// Lower case one character at a time, so that every position keeps its place (a full case
// mapping may turn one character into two).
QString lowerPerChar(const QString& text)
{
    QString lower = text;
    for (QChar& c : lower)
        c = c.toLower();
    return lower;
}

bool containsWebPrefix(const QString& word)
{
    for (const QString& prefix : WebPrefixes)
        if (word.contains(prefix, Qt::CaseInsensitive)) return true;
    return false;
}

// The next place of each web prefix, kept between calls: a prefix is searched again only once the
// scan has passed its last place, so each prefix is looked for across the text only once in all.
class WebPrefixScan
{
  public:
    explicit WebPrefixScan(const QString& lowerText) : m_text(lowerText)
    {
        for (std::size_t i = 0; i < WebPrefixes.size(); ++i)
            m_next[i] = m_text.indexOf(WebPrefixes[i]);
    }

    // 0-based index of the earliest web prefix at or after from, or -1.
    qsizetype earliestFrom(qsizetype from)
    {
        qsizetype earliest = -1;
        for (std::size_t i = 0; i < WebPrefixes.size(); ++i) {
            if (m_next[i] >= 0 && m_next[i] < from) m_next[i] = m_text.indexOf(WebPrefixes[i], from);
            if (m_next[i] >= 0 && (earliest < 0 || m_next[i] < earliest)) earliest = m_next[i];
        }
        return earliest;
    }

  private:
    const QString& m_text;
    std::array<qsizetype, 3> m_next{};
};

double relativeLuminance(const QColor& colour)
{
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// In the link colour, underlined, and no other emphasis.
QTextCharFormat linkFormat(const QColor& colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    format.setFontUnderline(true);
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontStrikeOut(false);
    format.setFontOverline(false);
    return format;
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableLinkColour(const QColor& background, const QColor& paletteLink)
{
    const QColor blue(0, 0, 255);
    if (ContrastRatio(blue, background) >= LinkContrast) return blue;
    if (ContrastRatio(paletteLink, background) >= LinkContrast) return paletteLink;
    // White reads on every background darker than this luminance, black on every lighter one.
    const bool dark = relativeLuminance(background) < std::sqrt(1.05 * 0.05) - 0.05;
    const QColor target = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QColor from = paletteLink.toRgb();
    constexpr int Steps = 32;
    for (int step = 1; step < Steps; ++step) {
        const double t = double(step) / Steps;
        const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
        const QColor moved(mix(from.red(), target.red()), mix(from.green(), target.green()),
                           mix(from.blue(), target.blue()));
        if (ContrastRatio(moved, background) >= LinkContrast) return moved;
    }
    return target;
}

bool IsMailAddress(const QString& Word)
{
    const qsizetype at = Word.indexOf(QLatin1Char('@'));
    return at >= 0 && Word.indexOf(QLatin1Char('.'), at + 1) >= 0;
}

void WordAt(const QString& Text, int& Start, int& Stop, QString& Word)
{
    if (Text.isEmpty()) {
        Word.clear();
        return;
    }
    int i = Start;
    while (i > 0 && !isSeparator(charAt(Text, i)))
        --i;
    int j = i + 1;
    while (j <= Text.size() && !isSeparator(charAt(Text, j)))
        ++j;
    // Characters i + 1 .. j - 1 (1-based); none when j <= i + 1.
    Word = j - 1 > i ? Text.mid(i, j - 1 - i) : QString();
    Start = i;
    Stop = j;
}

QString EditText(const QTextEdit* Edit)
{
    // toPlainText() would also turn no-break spaces into blanks; only the block and line
    // separators must become line breaks.
    QString text = Edit->document()->toRawText();
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == 0xfdd0 || u == 0xfdd1)
            c = QLatin1Char('\n');
    }
    return text;
}

std::vector<LinkSpan> FindLinks(const QString& lowerText)
{
    std::vector<LinkSpan> spans;
    WebPrefixScan web(lowerText);
    for (qsizetype from = 0;;) {
        const qsizetype start = web.earliestFrom(from);
        if (start < 0) break;
        qsizetype end = start;
        while (end < lowerText.size() && !isSeparator(lowerText.at(end)))
            ++end;
        spans.push_back({int(start), int(end)});
        from = end;
    }

    for (qsizetype at = lowerText.indexOf(QLatin1Char('@')); at >= 0;) {
        int start = int(at) + 1;
        int stop = 0;
        QString word;
        WordAt(lowerText, start, stop, word);
        if (IsMailAddress(word)) spans.push_back({start, start + int(word.size())});
        // stop is 1-based, so as a 0-based index it is the character behind the separator.
        at = lowerText.indexOf(QLatin1Char('@'), stop);
    }
    return spans;
}

void StyleLinks(QTextEdit* Edit)
{
    const std::vector<LinkSpan> spans = FindLinks(lowerPerChar(EditText(Edit)));
    const QWidget* surface = Edit->viewport();
    const QTextCharFormat format = linkFormat(ReadableLinkColour(
        surface->palette().color(surface->backgroundRole()), Edit->palette().color(QPalette::Link)));
    QTextCursor cursor(Edit->document());
    // One edit block: the document lays out its changed text once for all links, not once per
    // link, which for a long paragraph would cost the whole paragraph again for every link.
    cursor.beginEditBlock();
    for (const LinkSpan& span : spans) {
        cursor.setPosition(span.start);
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

void LinkAtCaret(const QTextEdit* Edit, QString& Url, QString& Mail)
{
    int start = Edit->textCursor().selectionStart() + 1;
    int stop = 0;
    QString word;
    WordAt(EditText(Edit), start, stop, word);
    Url.clear();
    Mail.clear();
    if (IsMailAddress(word))
        Mail = word;
    else if (containsWebPrefix(word))
        Url = word;
}

} // namespace about
