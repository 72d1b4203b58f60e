// Conversions between decimal hours and H.MMSS.
#include "engine/fp_faults.h"
#include "engine/hours.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace engine {
namespace {

TEST(EngineHours, ToHoursOfWorkedValues)
{
    EXPECT_EQ(ToHours(1.3045), 1.5125);
    EXPECT_EQ(ToHours(2.57), 2.95);
    EXPECT_EQ(ToHours(-1.3045), -1.5125);
    EXPECT_EQ(ToHours(0), 0);
    EXPECT_EQ(ToHours(12), 12);
    EXPECT_EQ(ToHours(0.3), 0.5);
    EXPECT_THROW(ToHours(1e19), InvalidOperationFault);
}

TEST(EngineHours, ToHmsDoesNotRound)
{
    EXPECT_DOUBLE_EQ(ToHms(1.5125), 1.3045);
    EXPECT_EQ(ToHms(-1.5), -1.3);
    EXPECT_DOUBLE_EQ(ToHms(2.95), 2.57);
    // 1.2 - 1 is a little below 0.2 as a double: 11 minutes and 59.99999999999979 seconds, which
    // the final rounding to a double makes 1.116 again.
    EXPECT_EQ(ToHms(1.2), 1.116);
}

double keyed(const std::string& text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Every whole minute and seconds with two decimals, at several hour counts and both signs: the
// result is the decimal hours the places stand for, never a minute short.
TEST(EngineHours, ToHoursKeepsEveryMinuteAndSecond)
{
    for (const int hours : {0, 1, 2, 23, 1000, 123456}) {
        for (int minutes = 0; minutes < 60; ++minutes) {
            for (int seconds = 0; seconds < 60; ++seconds) {
                for (const int hundredths : {0, 1, 37, 50, 99}) {
                    char text[64];
                    std::snprintf(text, sizeof text, "%d.%02d%02d%02d", hours, minutes, seconds, hundredths);
                    const long double exact =
                        hours + minutes / 60.0L + (seconds + hundredths / 100.0L) / 3600.0L;
                    for (const double sign : {1.0, -1.0}) {
                        const double hms = sign * keyed(text);
                        const double got = ToHours(hms);
                        const double want = static_cast<double>(sign * exact);
                        ASSERT_LE(std::fabs(got - want), 2 * std::fabs(std::nextafter(want, 0.0) - want))
                            << text << " sign " << sign;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace engine
