// Rich-text link routines of the About box: find words, mail addresses and web links in a text
// control, and show the links underlined in a colour that reads on the control's background.
#pragma once

#include <QColor>
#include <QString>

#include <vector>

class QTextEdit;

namespace about {

// True when Word is not empty, holds an "@", and holds a "." somewhere after the first "@".
bool IsMailAddress(const QString& Word);

// Takes the word around the 1-based position Start of Text. A character of code 32 or below
// separates words; when the character at Start is one, the word taken is the one after it.
// On return Start is the 0-based offset of the word's first character and Stop the 1-based
// position of the separator (or end + 1) behind it. Positions outside the text count as
// separators, so a caret at the very end takes an empty word. An empty Text changes nothing
// but Word.
void WordAt(const QString& Text, int& Start, int& Stop, QString& Word);

// Text of the control with one character per caret position: paragraph and line separators
// become '\n', so positions in it match QTextCursor positions.
QString EditText(const QTextEdit* Edit);

// A run of the text, from the 0-based offset start up to, not including, end.
struct LinkSpan
{
    int start;
    int end;
    bool operator==(const LinkSpan&) const = default;
};

// The web links, in text order, then the mail addresses, in text order, of a text already in lower
// case: what StyleLinks shows as links. Takes time in proportion to the text's length.
std::vector<LinkSpan> FindLinks(const QString& lowerText);

// The contrast ratio of two colours as the Web Content Accessibility Guidelines define it, from
// 1 (the same luminance) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast a link's text has against its background.
inline constexpr double LinkContrast = 4.5;

// The colour of a link on `background`: blue (0, 0, 255) wherever it reads, else the palette's own
// link colour `paletteLink` where that reads, else that colour moved towards white on a dark
// background or towards black on a light one, just far enough to read. It always reads.
QColor ReadableLinkColour(const QColor& background, const QColor& paletteLink);

// Colours every web link ("http:/", "https:/", "www." up to the next separator) and every mail
// address of the control in the readable link colour of the control's background and palette
// and underlines it; other characters keep their format. The control's own selection is not
// touched.
void StyleLinks(QTextEdit* Edit);

// The web link (Url) or mail address (Mail) in the word right of the caret; both empty when that
// word is neither.
void LinkAtCaret(const QTextEdit* Edit, QString& Url, QString& Mail);

} // namespace about
