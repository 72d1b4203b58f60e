// Dequoting, main-menu dequoting, the line-break token and name folding.
#include "lang/case_fold.h"
#include "lang/lang_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Checks pure string rules by feeding each one a stored value and comparing what comes back. A
// table row carries its own rule as a callable, so one test body serves dequoting, menu dequoting
// and both directions of the line-break token. Trimming and case folding stand apart, because
// their inputs need explicit lengths or pairs of names.
struct ValueCase
{
    const char* name;
    std::function<std::string(std::string_view)> rule;
    std::string stored;
    std::string text;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ValueCase; without
// it a failing row prints as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class ValueRuleTest : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(ValueRuleTest, GivesTheText)
{
    EXPECT_EQ(GetParam().rule(GetParam().stored), GetParam().text);
}

// The wrappers give all four rules one call shape, and std::function turns what they return into a
// std::string.
const auto dequote = [](std::string_view s) { return lang::Dequote(s); };
const auto menu = [](std::string_view s) { return lang::DequoteMainMenu(s); };
const auto expand = [](std::string_view s) { return lang::ExpandLineBreaks(s); };
const auto collapse = [](std::string_view s) { return lang::CollapseLineBreaks(s); };

// The two dequoting rules differ on purpose: a value of just two quotes stays as it is under
// dequote but becomes empty under menu. In dequote's rows the last quote closes, so "a"b" gives
// a"b. Collapsing does not round-trip: a lone LF becomes /r/n, which expands to CR LF.
INSTANTIATE_TEST_SUITE_P(
    LangValues, ValueRuleTest,
    ::testing::Values(ValueCase{"QuotedWord", dequote, "\"OK\"", "OK"},
                      ValueCase{"TwoQuotesAloneStayTwoQuotes", dequote, "\"\"", "\"\""},
                      ValueCase{"TextAfterClosingQuoteIsDropped", dequote, "\"Word\" remark", "Word"},
                      ValueCase{"InnerQuoteIsKept", dequote, "\"a\"b\"", "a\"b"},
                      ValueCase{"LeadingBlanksInsideQuotesSurvive", dequote, "\"  x \"", "  x "},
                      ValueCase{"UnclosedQuoteKeepsOpeningQuote", dequote, "\"open", "\"open"},
                      ValueCase{"LoneQuoteStays", dequote, "\"", "\""},
                      ValueCase{"UnquotedStays", dequote, "plain \"x\"", "plain \"x\""},
                      ValueCase{"EmptyStaysEmpty", dequote, "", ""},
                      ValueCase{"MenuQuoted", menu, "\"&File\"", "&File"},
                      ValueCase{"MenuDoubledQuoteIsOne", menu, "\"Say \"\"hi\"\"\"", "Say \"hi\""},
                      ValueCase{"MenuTwoQuotesAreEmpty", menu, "\"\"", ""},
                      ValueCase{"MenuTextAfterClosingQuoteIsDropped", menu, "\"Edit\" x", "Edit"},
                      ValueCase{"MenuUnquotedStays", menu, "View", "View"},
                      ValueCase{"MenuNeverClosedStays", menu, "\"Help", "\"Help"},
                      ValueCase{"TokenBecomesCrLf", expand, "a/r/nb/r/n", "a\r\nb\r\n"},
                      ValueCase{"PartialTokenStays", expand, "a/r/b/n", "a/r/b/n"},
                      ValueCase{"CrLfBecomesToken", collapse, "a\r\nb", "a/r/nb"},
                      ValueCase{"LoneLfAndCrBecomeTokens", collapse, "a\nb\rc", "a/r/nb/r/nc"},
                      ValueCase{"TextWithoutBreaksStays", collapse, "a b", "a b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LangValues, TrimRemovesEveryControlCodeAndBlankAtBothEnds)
{
    // 0x7F is not trimmed, so it also shields the 0x1F before it; only the final blank goes.
    EXPECT_EQ(lang::TrimControls(std::string_view("\t \x01 a b \x1F\x7F\x20", 11)), "a b \x1F\x7F");
    // The length is given because a view built from the bare literal would end at the leading NUL.
    EXPECT_EQ(lang::TrimControls(std::string_view("\0x\0", 3)), "x");
}

TEST(LangValues, FoldingMatchesLettersOfSeveralScripts)
{
    EXPECT_TRUE(lang::EqualsIgnoringCase("FrmAbout.BNCLOSE", "frmabout.bnclose"));
    // Ÿ is U+0178 and ÿ is U+00FF, so no fixed offset within Latin-1 pairs them.
    EXPECT_TRUE(lang::EqualsIgnoringCase("ÄRGER Ÿ", "ärger ÿ"));
    EXPECT_TRUE(lang::EqualsIgnoringCase("ŁÓDŹ", "łódź"));
    EXPECT_TRUE(lang::EqualsIgnoringCase("ПРИВЕТ Ё", "привет ё"));
    EXPECT_TRUE(lang::EqualsIgnoringCase("ΑΒΓ Ά", "αβγ ά"));
    EXPECT_FALSE(lang::EqualsIgnoringCase("a", "b"));
    // U+00D7 and U+00F7 lie 32 apart, just like À and à, so folding that whole range by offset
    // would wrongly match them.
    EXPECT_FALSE(lang::EqualsIgnoringCase("×", "÷")); // not a letter pair
}

} // namespace
