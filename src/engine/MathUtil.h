#pragma once

#include <cmath>
#include <cstdint>

namespace borvinge
{
// Nearest whole number with halves rounded away from zero (2.5 -> 3, -2.5 -> -3), in single
// precision. The framework's roundToInt rounds halves to even, which is not the rule the value
// texts, the parameter snapshot and the preset trims are written for.
inline float roundHalfAway (float x) noexcept { return std::round (x); }

// The same rule, returned as an integer; values beyond the int range are clamped first so the
// conversion is always defined.
inline int32_t roundHalfAwayToInt (float x) noexcept
{
    if (! (x == x))
        return 0;
    const double r = std::round (static_cast<double> (x));
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t> (r);
}
} // namespace borvinge
