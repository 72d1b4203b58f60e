// Conversions between decimal hours and the H.MMSS form (hours, two minute places, seconds).
#include "engine/hours.h"

#include "engine/extended_math.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using ext::Ext;
using ext::Store;

double ToHms(double hours)
{
    const Ext h = std::trunc(static_cast<Ext>(hours));
    const double minutes = Store((hours - h) * 60);
    const Ext wholeMinutes = std::trunc(static_cast<Ext>(minutes));
    const double hm = Store(h + wholeMinutes / 100);
    const double seconds = Store((minutes - wholeMinutes) * 60);
    return Store(hm + seconds / 10000.0L);
}

namespace {

// Value of up to `count` decimal digits, missing places counting as zeros.
int placesValue(std::string_view digits, std::size_t count)
{
    int value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    return value;
}

} // namespace

double ToHours(double hms)
{
    const std::int64_t h = ext::TruncToInt64(hms);

    // The minute and second places are read from the shortest decimal text that gives back the
    // same double, i.e. the places the user keyed. Reading them from hms - h instead would lose a
    // minute: 2.57 - 2 is 0.56999999999999984 as a double.
    char text[512]; // room for the longest shortest fixed text, a denormal's
    const auto printed = std::to_chars(text, text + sizeof text, std::fabs(hms), std::chars_format::fixed);
    const std::string_view all(text,
                               printed.ec == std::errc{} ? static_cast<std::size_t>(printed.ptr - text) : 0);
    const std::size_t point = all.find('.');
    const std::string_view places =
        point == std::string_view::npos ? std::string_view{} : all.substr(point + 1);

    const int minutes = placesValue(places, 2);
    // Seconds: places 3 and 4 are whole seconds, the places after them their decimals.
    double seconds = 0;
    if (places.size() > 2) {
        std::string secondsText(places.substr(2, 2));
        secondsText.resize(2, '0'); // 2.573 holds 30 seconds
        if (places.size() > 4) secondsText.append(".").append(places.substr(4));
        std::from_chars(secondsText.data(), secondsText.data() + secondsText.size(), seconds);
    }

    const Ext sign = hms < 0 ? -1 : 1;
    return Store(static_cast<Ext>(h) + sign * (minutes / 60.0L + seconds / 3600.0L));
}

} // namespace engine
