// Conversions between decimal hours and the H.MMSS form (hours, two minute places, seconds).
#pragma once

namespace engine {

// Decimal hours to H.MMSS, without rounding: 1.5125 gives 1.3045.
double ToHms(double hours);

// H.MMSS to decimal hours: 1.3045 gives 1.5125, 2.57 gives 2.95. Throws InvalidOperationFault
// outside the signed 64-bit range.
double ToHours(double hms);

} // namespace engine
