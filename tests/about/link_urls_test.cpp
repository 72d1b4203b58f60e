// Which words open as web links, how mail links are encoded, and how the version line is made.
#include "about/about_texts.h"
#include "about/link_urls.h"
#include "tests/about/link_format.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using about::FormatVersionLine;
using about::MailUrlFor;
using about::WebUrlFor;

// A null opens means that WebUrlFor has to return nothing; otherwise it is the encoded URL,
// compared character by character. The name becomes the last part of the test's name, so
// googletest needs it to be unique among the rows and made of letters, digits and underscores.
struct WebCase
{
    const char* name;
    const char* word;
    const char* opens; // nullptr: opens nothing
};

// googletest finds this through the namespace of its argument; without it a failing row would be
// shown as the raw bytes of the struct.
void PrintTo(const WebCase& row, std::ostream* out)
{
    *out << row.name;
}

class WebUrlForTest : public ::testing::TestWithParam<WebCase>
{
};

TEST_P(WebUrlForTest, OpensOnlyPlainWebAddresses)
{
    const std::optional<QUrl> url = WebUrlFor(QString::fromUtf8(GetParam().word));
    if (!GetParam().opens) {
        // The message is evaluated only when the expectation fails, which is when url holds a
        // value, so the dereference does not meet an empty optional.
        EXPECT_FALSE(url.has_value()) << url->toString().toStdString();
        return;
    }
    // Has to be an ASSERT: the next line dereferences url, and an EXPECT would carry on with an
    // empty optional.
    ASSERT_TRUE(url.has_value());
    // toEncoded() keeps an escape such as %20 as it is, where toString() would show it as a blank.
    EXPECT_EQ(url->toEncoded().toStdString(), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(
    LinkUrls, WebUrlForTest,
    ::testing::Values(WebCase{"Https", "https://orrery.example.org", "https://orrery.example.org"},
                      WebCase{"HttpWithPathAndQuery", "http://a.example/p?q=1#top",
                              "http://a.example/p?q=1#top"},
                      WebCase{"WwwGetsHttp", "www.example.org", "http://www.example.org"},
                      WebCase{"WwwInCapitals", "WWW.EXAMPLE.ORG/Page", "http://www.example.org/Page"},
                      WebCase{"SchemeInCapitals", "HTTPS://orrery.example.org", "https://orrery.example.org"},
                      WebCase{"ShellCharactersStayInsideTheUrl", "https://a.example/$(touch%20x)",
                              "https://a.example/$(touch%20x)"},
                      WebCase{"OtherSchemeInFront", "javascript:http://a.example", nullptr},
                      WebCase{"FileSchemeHoldingHttp", "file:///tmp/http:/x", nullptr},
                      WebCase{"PrefixGlued", "xhttps://a.example", nullptr},
                      WebCase{"Parenthesised", "(https://a.example)", nullptr},
                      WebCase{"NoHost", "http:/nohost", nullptr}, WebCase{"EmptyHost", "https://", nullptr},
                      WebCase{"BrokenHost", "https://[oops", nullptr},
                      WebCase{"WwwNotAtTheStart", "see:www.example.org", nullptr},
                      WebCase{"MailtoHoldingWww", "mailto:x@www.example.org", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkUrls, MailUrlCarriesTheAddressAndTheVersionLineAsSubject)
{
    const QUrl url = MailUrlFor(QStringLiteral("orrery@example.org"), QStringLiteral("Orrery Version 1.0.4"));
    EXPECT_EQ(url.toEncoded().toStdString(), "mailto:orrery@example.org?subject=Orrery%20Version%201.0.4");
}

TEST(LinkUrls, MailSubjectIsPercentEncoded)
{
    const QString subject = QStringLiteral("Orrery Version 1+2 & x=y #? \u00e4 100% a/b");
    const QUrl url = MailUrlFor(QStringLiteral("orrery@example.org"), subject);
    EXPECT_EQ(url.toEncoded().toStdString(),
              "mailto:orrery@example.org?subject="
              "Orrery%20Version%201%2B2%20%26%20x%3Dy%20%23%3F%20%C3%A4%20100%25%20a%2Fb");
    // Decoding has to give back the very same subject, which shows that nothing was dropped or
    // encoded twice.
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
}

TEST(LinkUrls, MailAddressCannotAddHeadersOrRecipients)
{
    // Pasted in unescaped, the "?" of this address would start the query, and cc and body would
    // become items of their own.
    const QUrl url =
        MailUrlFor(QStringLiteral("a@b.example?cc=c@d.example&body=x,e@f.example"), QStringLiteral("S"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject")), QStringLiteral("S"));
    // The whole odd address, "?" and "&" included, stays in the path, so it is still one recipient
    // text.
    EXPECT_EQ(url.path(QUrl::FullyDecoded), QStringLiteral("a@b.example?cc=c@d.example&body=x,e@f.example"));
}

struct VersionCase
{
    const char* name;
    const char* format;
    const char* line;
};

void PrintTo(const VersionCase& row, std::ostream* out)
{
    *out << row.name;
}

class VersionLineTest : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionLineTest, PutsTheVersionInPlaceOfTheFirstPercentS)
{
    EXPECT_EQ(FormatVersionLine(QString::fromUtf8(GetParam().format), QStringLiteral("1.0.4")).toStdString(),
              GetParam().line);
}

// "%%" becomes a single "%", so "100%% %s" gives "100% 1.0.4". After the first "%s" a second one
// is left as it stands, as are a lone "%" and directives such as "%d".
INSTANTIATE_TEST_SUITE_P(
    AboutTexts, VersionLineTest,
    ::testing::Values(VersionCase{"Default", "Orrery Version %s", "Orrery Version 1.0.4"},
                      VersionCase{"NoPlaceholder", "Orrery", "Orrery"}, VersionCase{"Empty", "", ""},
                      VersionCase{"VersionFirst", "%s (Orrery)", "1.0.4 (Orrery)"},
                      VersionCase{"DoubledPercent", "100%% %s", "100% 1.0.4"},
                      VersionCase{"SecondPercentSStays", "%s %s", "1.0.4 %s"},
                      VersionCase{"OtherDirectivesStay", "%d %n %x %s", "%d %n %x 1.0.4"},
                      VersionCase{"TrailingPercent", "v%s %", "v1.0.4 %"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AboutTexts, ProductVersionIsTheBuiltVersion)
{
    EXPECT_EQ(about::ProductVersion(), QStringLiteral(ORRERY_PROJECT_VERSION));
    // The macro has to be a string literal, since it is joined to the text in front of it at
    // compile time.
    EXPECT_EQ(FormatVersionLine(about::DefaultVersionFormat(), about::ProductVersion()),
              QStringLiteral("Orrery Version " ORRERY_PROJECT_VERSION));
}

} // namespace
