// The separators of the process locale, in UTF-8.
#include "platform/locale_separators.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// One row sets two locales in turn, so the numeric category can differ from the rest.
struct LocaleCase
{
    const char* name;
    const char* all;     // LC_ALL
    const char* numeric; // LC_NUMERIC on top of it
    const char* decimal;
    const char* thousands;
};

void PrintTo(const LocaleCase& row, std::ostream* out)
{
    *out << row.name;
}

class LocaleSeparators : public ::testing::TestWithParam<LocaleCase>
{
  protected:
    // The locale is shared by the whole process. This also runs after a skipped case, where the
    // first call may already have changed it.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// The numeric category decides, whatever the character set of the other categories.
TEST_P(LocaleSeparators, AreReadFromTheNumericLocale)
{
    // LC_ALL must be set first, because it covers LC_NUMERIC as well and would overwrite it. A
    // null result means the locale could not be set.
    if (std::setlocale(LC_ALL, GetParam().all) == nullptr ||
        std::setlocale(LC_NUMERIC, GetParam().numeric) == nullptr)
        GTEST_SKIP() << GetParam().all << " or " << GetParam().numeric << " is not generated on this machine";
    const platform::LocaleSeparators separators = platform::ReadLocaleSeparators();
    EXPECT_EQ(separators.decimal, GetParam().decimal);
    EXPECT_EQ(separators.thousands, GetParam().thousands);
}

// The mixed rows tell the categories apart: en_US with de_DE numbers must give a decimal comma. In
// the last row the character set is that of the C locale, yet the Swiss separator must still come
// out as its three UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Platform, LocaleSeparators,
    ::testing::Values(LocaleCase{"CLocaleHasNoGrouping", "C", "C", ".", ""},
                      LocaleCase{"Utf8CLocale", "C.UTF-8", "C.UTF-8", ".", ""},
                      LocaleCase{"GermanComma", "de_DE.UTF-8", "de_DE.UTF-8", ",", "."},
                      LocaleCase{"SwissApostrophe", "fr_CH.UTF-8", "fr_CH.UTF-8", ".", "\xE2\x80\x99"},
                      LocaleCase{"AmericanPoint", "en_US.UTF-8", "en_US.UTF-8", ".", ","},
                      LocaleCase{"GermanNumbersInEnglish", "en_US.UTF-8", "de_DE.UTF-8", ",", "."},
                      LocaleCase{"EnglishNumbersInGerman", "de_DE.UTF-8", "en_US.UTF-8", ".", ","},
                      LocaleCase{"SwissNumbersUnderC", "C", "fr_CH.UTF-8", ".", "\xE2\x80\x99"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
