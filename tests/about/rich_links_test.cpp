// The link routines: words, mail addresses, the link at the caret, and which characters are styled.
#include "about/frm_about.h"
#include "about/rich_links.h"
#include "tests/about/link_format.h"

#include <QColor>
#include <QPalette>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace about {
// Failed comparisons of spans print them as offsets.
void PrintTo(const LinkSpan& span, std::ostream* out)
{
    *out << '[' << span.start << ", " << span.end << ')';
}
} // namespace about

namespace {

using about::FindLinks;
using about::IsMailAddress;
using about::LinkAtCaret;
using about::LinkSpan;
using about::StyleLinks;
using about::WordAt;

// Shared by the name generators below, which have to hand googletest a std::string. The names must
// be unique within a suite and hold only letters, digits and underscores, so a row called "a b"
// would not do.
std::string nameOf(const char* name)
{
    return name;
}

struct MailCase
{
    const char* name;
    const char* word;
    bool isMail;
};

void PrintTo(const MailCase& row, std::ostream* out)
{
    *out << row.name;
}

class IsMailAddressTest : public ::testing::TestWithParam<MailCase>
{
};

// The rule is loose on purpose of the rows below: one "@" and, anywhere behind it, a dot. Nothing
// has to stand before the "@" or after the dot, so "@." passes, while "first.last@localhost" fails
// because its only dot comes too early.
TEST_P(IsMailAddressTest, AcceptsAnAtWithADotBehindIt)
{
    EXPECT_EQ(IsMailAddress(QString::fromUtf8(GetParam().word)), GetParam().isMail);
}

// The bytes of the NonAscii row are UTF-8 for two umlauts. Each hex escape ends where it should
// because the letter after it, "r", is no hex digit; a letter from a to f there would be swallowed
// by the escape.
INSTANTIATE_TEST_SUITE_P(
    LumoBases, IsMailAddressTest,
    ::testing::Values(MailCase{"Empty", "", false}, MailCase{"PlainAddress", "orrery@example.org", true},
                      MailCase{"NoAt", "example.org", false},
                      MailCase{"DotOnlyBeforeAt", "first.last@localhost", false},
                      MailCase{"DotRightAfterAt", "a@.", true}, MailCase{"AtAndDotAlone", "@.", true},
                      MailCase{"AtAlone", "@", false}, MailCase{"DotAfterSecondAt", "a@b@c.d", true},
                      MailCase{"TrailingComma", "a@b.c,", true},
                      MailCase{"MailtoPrefix", "mailto:a@b.c", true},
                      MailCase{"ContactLabel", "e-mail:", false},
                      MailCase{"NonAscii", "j\xc3\xb6rg@b\xc3\xa4r.example", true}),
    [](const auto& info) { return nameOf(info.param.name); });

// start goes in as a 1-based position and comes back as a 0-based offset. stop comes back as the
// 1-based position just behind the word, which is offset + length + 1: for "def" in "abc def" that
// is 4 + 3 + 1 = 8, one past the 7 characters of the text.
struct WordCase
{
    const char* name;
    const char* text;
    int start;         // in
    int expectedStart; // out
    int expectedStop;  // out
    const char* word;
};

void PrintTo(const WordCase& row, std::ostream* out)
{
    *out << row.name;
}

class WordAtTest : public ::testing::TestWithParam<WordCase>
{
};

// Position 4 of "abc def" is the blank, and the word is then taken from the character after it:
// offset 4, "def". If that character is a separator too, as in "ab \ncd" at 3, the word is empty.
// Positions past the end also give an empty word, with start unchanged and stop one higher.
TEST_P(WordAtTest, TakesTheWordAroundStart)
{
    const WordCase& c = GetParam();
    int start = c.start;
    int stop = -99; // must be overwritten, except for an empty text
    // The old content must go in every case, even for an empty text, where start and stop keep
    // their values.
    QString word = QStringLiteral("stale");
    WordAt(QString::fromUtf8(c.text), start, stop, word);
    EXPECT_EQ(word, QString::fromUtf8(c.word));
    EXPECT_EQ(start, c.expectedStart);
    EXPECT_EQ(stop, c.expectedStop);
}

// Positions are 1-based; the returned start is the 0-based offset of the word.
INSTANTIATE_TEST_SUITE_P(
    LumoBases, WordAtTest,
    ::testing::Values(WordCase{"EmptyTextChangesOnlyTheWord", "", 3, 3, -99, ""},
                      WordCase{"InsideFirstWord", "abc def", 2, 0, 4, "abc"},
                      WordCase{"OnFirstCharacter", "abc def", 1, 0, 4, "abc"},
                      WordCase{"OnLastCharacterOfAWord", "abc def", 3, 0, 4, "abc"},
                      WordCase{"OnTheBlankTakesTheNextWord", "abc def", 4, 4, 8, "def"},
                      WordCase{"OnLastCharacterOfText", "abc def", 7, 4, 8, "def"},
                      WordCase{"PastTheEndTakesNothing", "abc def", 8, 8, 9, ""},
                      WordCase{"FarPastTheEndTakesNothing", "abc", 20, 20, 21, ""},
                      WordCase{"ZeroTakesTheFirstWord", "abc def", 0, 0, 4, "abc"},
                      WordCase{"LineBreakSeparates", "ab\ncd", 4, 3, 6, "cd"},
                      WordCase{"TabSeparates", "ab\tcd", 2, 0, 3, "ab"},
                      WordCase{"TwoSeparatorsGiveNothing", "ab \ncd", 3, 3, 4, ""},
                      WordCase{"PunctuationBelongsToTheWord", "(see), next", 3, 0, 7, "(see),"},
                      WordCase{"NoBreakSpaceIsNoSeparator", "a\u00a0b c", 1, 0, 4, "a\u00a0b"}),
    [](const auto& info) { return nameOf(info.param.name); });

// The tests below work on the About box's own text control.
class AboutTextControl : public ::testing::Test
{
  protected:
    // Members are initialised in the order they are declared, so owner has to come before box,
    // which takes its address, and box before edit, which only points at the box's own control.
    // googletest builds a new fixture for each test, so no text or palette carries over.
    QWidget owner;
    about::TFrmAbout* box = new about::TFrmAbout(&owner);
    QTextEdit* edit = box->RichEdit1;
};

// The place is given by a piece of CaretText instead of a number, so the rows need no counting. At
// most one of url and mail is filled in a row; an empty string means that the routine must clear
// that result.
struct CaretCase
{
    const char* name;
    const char* wordRightOfCaret; // the caret goes right before the first occurrence...
    int offset;                   // ...plus this many characters
    const char* url;
    const char* mail;
};

void PrintTo(const CaretCase& row, std::ostream* out)
{
    *out << row.name;
}

// The fixture already has ::testing::Test as a base through AboutTextControl, so the parameter
// comes from WithParamInterface; TestWithParam would bring in a second Test base. The two fixtures
// further down do the same.
class LinkAtCaretTest : public AboutTextControl, public ::testing::WithParamInterface<CaretCase>
{
};

// Rows are placed by the first, case-sensitive match in this text. "example.org now", for
// instance, has to hit the first line, so a change here must not put an earlier match in front of
// the one a row means.
const char CaretText[] = "see https://orrery.example.org now\n"
                         "mail orrery@example.org\n"
                         "WWW.Example.com HTTP://UP ftp://files.example.org x@y end";

TEST_P(LinkAtCaretTest, FindsTheLinkInTheWordRightOfTheCaret)
{
    const CaretCase& c = GetParam();
    const QString text = QString::fromUtf8(CaretText);
    edit->setPlainText(text);
    const qsizetype at = text.indexOf(QString::fromUtf8(c.wordRightOfCaret));
    // A row whose piece is missing from the text would otherwise put the caret at a meaningless
    // position.
    ASSERT_GE(at, 0);
    QTextCursor cursor(edit->document());
    cursor.setPosition(int(at) + c.offset);
    edit->setTextCursor(cursor);

    // Both results start out filled, so a routine that leaves one of them untouched fails the rows
    // that expect it empty.
    QString url = QStringLiteral("stale");
    QString mail = QStringLiteral("stale");
    LinkAtCaret(edit, url, mail);
    EXPECT_EQ(url, QString::fromUtf8(c.url));
    EXPECT_EQ(mail, QString::fromUtf8(c.mail));
}

INSTANTIATE_TEST_SUITE_P(
    LumoBases, LinkAtCaretTest,
    ::testing::Values(CaretCase{"BeforeTheLink", "https://", 0, "https://orrery.example.org", ""},
                      CaretCase{"InsideTheLink", "example.org now", 3, "https://orrery.example.org", ""},
                      CaretCase{"BeforeTheBlankThatEndsTheLinkTakesTheNextWord", " now", 0, "", ""},
                      CaretCase{"OnAPlainWord", "see", 1, "", ""},
                      CaretCase{"BeforeALineBreakTakesTheFirstWordOfTheNextLine", "\nWWW", 0,
                                "WWW.Example.com", ""},
                      CaretCase{"InsideAMailAddress", "orrery@", 2, "", "orrery@example.org"},
                      CaretCase{"WwwInAnyCase", "WWW.", 0, "WWW.Example.com", ""},
                      CaretCase{"SchemeInAnyCase", "HTTP:", 4, "HTTP://UP", ""},
                      CaretCase{"OtherSchemeIsNoLink", "ftp:", 1, "", ""},
                      CaretCase{"AtWithoutDotIsNoMail", "x@y", 1, "", ""},
                      CaretCase{"AtTheVeryEndTakesNothing", "end", 3, "", ""}),
    [](const auto& info) { return nameOf(info.param.name); });

TEST_F(AboutTextControl, LinkAtCaretUsesTheStartOfASelection)
{
    const QString text = QStringLiteral("mail orrery@example.org now");
    edit->setPlainText(text);
    QTextCursor cursor(edit->document());
    cursor.setPosition(int(text.size()));
    // Selects backwards, from the end of the text at 27 to the "@" at 11. The anchor thus lies at
    // the end, where no word would be found, and the address can come only from the start of the
    // selection.
    cursor.setPosition(int(text.indexOf(QLatin1Char('@'))), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);

    QString url;
    QString mail;
    LinkAtCaret(edit, url, mail);
    EXPECT_EQ(mail, QStringLiteral("orrery@example.org"));
    EXPECT_TRUE(url.isEmpty());
}

struct StyleCase
{
    const char* name;
    const char* text;
    QStringList links; // the substrings shown as links, in text order
};

void PrintTo(const StyleCase& row, std::ostream* out)
{
    *out << row.name;
}

// Each row styles the About box's own control, so the formats are read back from a real document.
class StyleLinksTest : public AboutTextControl, public ::testing::WithParamInterface<StyleCase>
{
};

TEST_P(StyleLinksTest, StylesExactlyTheLinksAndAddresses)
{
    const QString text = QString::fromUtf8(GetParam().text);
    edit->setPlainText(text);
    StyleLinks(edit);
    // The masks have one character per text position, so a link that is one character too long or
    // too short already fails.
    EXPECT_EQ(about_test::LinkMask(edit), about_test::MaskOf(text, GetParam().links)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    LumoBases, StyleLinksTest,
    ::testing::Values(
        StyleCase{
            "WebLinkUpToTheBlank", "see https://orrery.example.org now", {"https://orrery.example.org"}},
        StyleCase{"WebLinkToTheEndOfText", "at http://a.example/p?q=1", {"http://a.example/p?q=1"}},
        StyleCase{"WebLinkUpToTheLineBreak", "www.example.org\nnext", {"www.example.org"}},
        StyleCase{
            "PrefixesInAnyCase", "HTTPS://UP.EXAMPLE and WwW.Mixed", {"HTTPS://UP.EXAMPLE", "WwW.Mixed"}},
        StyleCase{"LinkStartsAtThePrefix", "(https://a.example)", {"https://a.example)"}},
        StyleCase{"OtherSchemeInFrontStillShowsFromThePrefix", "javascript:http://x", {"http://x"}},
        StyleCase{"HalfSlashIsEnough", "http:/odd", {"http:/odd"}},
        StyleCase{"WwwInsideAWebLinkIsOneLink", "https://www.example.org", {"https://www.example.org"}},
        StyleCase{"PrefixesInsideOneLinkDoNotHideTheNextLinks",
                  "https://www.a/http://b www.c https:/d",
                  {"https://www.a/http://b", "www.c", "https:/d"}},
        StyleCase{"MailAddressWithItsPunctuation", "write to a@b.example, or not", {"a@b.example,"}},
        StyleCase{"SeveralMailAddresses", "x@y.z\tp@q.r", {"x@y.z", "p@q.r"}},
        StyleCase{"AtWithoutDotIsPlain", "user@localhost and @ alone", {}},
        StyleCase{"OtherSchemesArePlain", "ftp://files.example.org file:///tmp", {}},
        StyleCase{"NothingToStyle", "Copyright 2026\nAll rights reserved.", {}}, StyleCase{"Empty", "", {}}),
    [](const auto& info) { return nameOf(info.param.name); });

TEST_F(AboutTextControl, StyleLinksLeavesTheCaretAndSelectionAlone)
{
    edit->setPlainText(QStringLiteral("one https://a.example two x@y.z"));
    QTextCursor cursor(edit->document());
    cursor.setPosition(1);
    // Anchor and position differ, so both ends of the selection are checked; styling through the
    // control's own visible cursor would move them.
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);

    StyleLinks(edit);
    EXPECT_EQ(edit->textCursor().anchor(), 1);
    EXPECT_EQ(edit->textCursor().position(), 3);
}

// The scan as the routine is described, without shortcuts: every search for a web prefix starts
// again behind the last link, and every "@" outside a word already taken takes its word.
std::vector<LinkSpan> describedLinks(const QString& text)
{
    // The order of the spans counts, since the test compares the vectors element by element: first
    // the web links from left to right, then the mail addresses from left to right, not both
    // sorted together by offset.
    std::vector<LinkSpan> spans;
    for (qsizetype from = 0;;) {
        qsizetype start = -1;
        // The leftmost of the three prefixes wins. The search is case-sensitive, which is enough
        // here because randomLinkText builds its texts from lower-case pieces; capitals are
        // covered by the StyleLinks rows.
        for (const char* prefix : {"http:/", "https:/", "www."}) {
            const qsizetype at = text.indexOf(QLatin1String(prefix), from);
            if (at >= 0 && (start < 0 || at < start)) start = at;
        }
        if (start < 0) break;
        qsizetype end = start;
        // Characters up to code 32 end a link, which takes in blank, tab and line break. A
        // no-break space, code 160, does not.
        while (end < text.size() && text.at(end).unicode() > 32)
            ++end;
        spans.push_back({int(start), int(end)});
        from = end;
    }
    for (qsizetype at = text.indexOf(QLatin1Char('@')); at >= 0;) {
        qsizetype first = at;
        while (first > 0 && text.at(first - 1).unicode() > 32)
            --first;
        qsizetype end = at;
        while (end < text.size() && text.at(end).unicode() > 32)
            ++end;
        const QString word = text.mid(first, end - first);
        // Looks for the dot behind the first "@" of the word, the same rule that the IsMailAddress
        // rows spell out.
        const qsizetype dot = word.indexOf(QLatin1Char('.'), word.indexOf(QLatin1Char('@')) + 1);
        if (dot >= 0) spans.push_back({int(first), int(end)});
        at = text.indexOf(QLatin1Char('@'), end + 1);
    }
    return spans;
}

// Texts made of pieces that start, end and nest links, so that prefixes fall inside links, right
// behind them and far apart.
QString randomLinkText(std::mt19937& random)
{
    static const char* const pieces[] = {"http:/", "https:/", "www.", "@", ".",    "a",  "example", "/",
                                         " ",      "\n",      "\t",   ":", "http", "ww", "org"};
    // Both bounds are included, so 0 pieces, an empty text, can occur, and the pick below needs
    // the - 1 to stay inside the array.
    std::uniform_int_distribution<int> count(0, 40);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    QString text;
    for (int n = count(random); n > 0; --n)
        text += QLatin1String(pieces[pick(random)]);
    return text;
}

TEST(FindLinks, FindsWhatTheDescribedScanFinds)
{
    // A fixed seed makes a failure come back on the next run with the same standard library.
    std::mt19937 random(20260214);
    for (int i = 0; i < 5000; ++i) {
        const QString text = randomLinkText(random);
        // ASSERT stops at the first text that differs, and that text is printed, so it can be
        // turned into a row of its own.
        ASSERT_EQ(FindLinks(text), describedLinks(text)) << text.toStdString();
    }
}

// A long text styled in one go shows exactly the links the scan finds, the last ones included.
TEST_F(AboutTextControl, StylesEveryLinkOfALongParagraph)
{
    QString text;
    QStringList links;
    // Without a line break, all 4000 links lie in one paragraph. Web links and addresses alternate
    // in the text, while the described scan lists all web links first, so this also shows that
    // styling copes with spans that jump back to the start of the text.
    for (int i = 0; i < 2000; ++i) {
        const QString web = QStringLiteral("www.site%1.example").arg(i);
        const QString mail = QStringLiteral("user%1@example.org").arg(i);
        text += web + QLatin1Char(' ') + mail + QStringLiteral(" plain ");
        links << web << mail;
    }
    edit->setPlainText(text);
    StyleLinks(edit);
    EXPECT_EQ(about_test::LinkMask(edit), about_test::MaskOf(text, links));
}

} // namespace

// Links on the palettes a desktop may give the About box: the Part's blue wherever it reads, the
// palette's link colour where blue does not, and a colour moved from it where neither does.
enum class LinkKept { Blue, PaletteLink, Moved };

// The colours are 0xAARRGGBB values. Only window and link are set by a row; blue is the fixed
// first choice and so has no field.
struct PaletteCase
{
    const char* name;
    QRgb window;
    QRgb link;
    LinkKept kept;
};

void PrintTo(const PaletteCase& row, std::ostream* out)
{
    *out << row.name;
}

class LinkColourTest : public AboutTextControl, public ::testing::WithParamInterface<PaletteCase>
{
};

TEST_P(LinkColourTest, LinksReadOnTheBoxBackground)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(GetParam().window));
    palette.setColor(QPalette::Link, QColor::fromRgb(GetParam().link));
    // The palette is set before the text is styled, so the test covers the colour chosen while
    // styling.
    box->setPalette(palette);
    edit->setPlainText(QStringLiteral("see www.example.org or write to orrery@example.org"));
    StyleLinks(edit);

    const QColor background = edit->viewport()->palette().color(edit->viewport()->backgroundRole());
    // Everything below measures against this colour. If the control painted its own background,
    // the contrast figures would say nothing about the row, so the test stops here.
    ASSERT_EQ(background, QColor::fromRgb(GetParam().window)); // the text lies on the window colour
    for (const char* word : {"www.example.org", "orrery@example.org"}) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(int(edit->toPlainText().indexOf(QLatin1String(word))) + 1);
        const QTextCharFormat format = cursor.charFormat();
        const QColor shown = format.foreground().color();
        EXPECT_TRUE(format.fontUnderline()) << word;
        // Holds for all three outcomes: whichever colour is picked, it has to reach LinkContrast
        // on the actual background.
        EXPECT_GE(about::ContrastRatio(shown, background), about::LinkContrast)
            << word << " in " << shown.name().toStdString();
        switch (GetParam().kept) {
        case LinkKept::Blue:
            EXPECT_EQ(shown, QColor(0, 0, 255)) << word;
            break;
        case LinkKept::PaletteLink:
            EXPECT_EQ(shown, QColor::fromRgb(GetParam().link)) << word;
            break;
        // Neither candidate reads here, so the colour shown must differ from both, yet stay less
        // than 1 above the required ratio.
        case LinkKept::Moved:
            EXPECT_NE(shown, QColor(0, 0, 255)) << word;
            EXPECT_NE(shown, QColor::fromRgb(GetParam().link)) << word;
            // Moved no further than needed: towards its end the colour would read all the more.
            EXPECT_LT(about::ContrastRatio(shown, background), about::LinkContrast + 1) << word;
            break;
        }
    }
    // The word between the links keeps the text's own colour.
    QTextCursor plain(edit->document());
    // The match starts with the blank at 19, so position 21 reads the "o" of "or".
    plain.setPosition(int(edit->toPlainText().indexOf(QLatin1String(" or "))) + 2);
    // Asks for the property, not for a colour: with no foreground set, the word goes on following
    // the palette.
    EXPECT_FALSE(plain.charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

// The rows follow the order of choice. On white, blue is kept although the palette offers another
// link colour; on the dark window the pale link is used as it is, while the dimmer 0x2a82da has to
// be moved. Where the palette's link is blue itself, both choices fail together, on dark and on
// mid grey alike.
INSTANTIATE_TEST_SUITE_P(
    AboutLinks, LinkColourTest,
    ::testing::Values(PaletteCase{"LightGreyKeepsBlue", 0xffefefef, 0xff0000ff, LinkKept::Blue},
                      PaletteCase{"WhiteKeepsBlueOverAPaleLink", 0xffffffff, 0xff8ab4f8, LinkKept::Blue},
                      PaletteCase{"DarkTakesAReadablePaletteLink", 0xff222020, 0xff8ab4f8,
                                  LinkKept::PaletteLink},
                      PaletteCase{"DarkLightensADimPaletteLink", 0xff222020, 0xff2a82da, LinkKept::Moved},
                      PaletteCase{"DarkWithBlueAsItsLinkLightensIt", 0xff222020, 0xff0000ff, LinkKept::Moved},
                      PaletteCase{"MidGreyDarkensTheLink", 0xff777777, 0xff0000ff, LinkKept::Moved}),
    [](const auto& info) { return nameOf(info.param.name); });
