#pragma once

// Small rules shared by the effect units: the range of sample rates they accept and the wrap of a
// fractional read position into a circular line.

#include <cmath>

namespace borvinge::fx
{
// Every effect is prepared with a rate inside this range. Below the low end the framework's
// reverb would get delay lines of no samples; above the high end its integer line arithmetic
// overflows and the delay lines would take gigabytes. A rate that is not a positive number
// counts as the engine's default.
constexpr double kMinSampleRate = 200.0;
constexpr double kMaxSampleRate = 1000000.0;
constexpr double kDefaultSampleRate = 48000.0;

inline double usableSampleRate (double sampleRate) noexcept
{
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0)
        return kDefaultSampleRate;
    return sampleRate < kMinSampleRate ? kMinSampleRate
                                       : (sampleRate > kMaxSampleRate ? kMaxSampleRate : sampleRate);
}

// A read position on a circular line of `length` samples, split into a whole index that is
// always inside 0..length-1 and the fraction towards the next sample. Positions a hair below
// zero would round to exactly `length` after the wrap; that case reads index 0, which is the
// same point of the circle.
struct LinePosition
{
    int index = 0;
    float fraction = 0.0f;
};

inline LinePosition wrapPosition (double position, int length) noexcept
{
    LinePosition out;
    if (length <= 0 || ! std::isfinite (position))
        return out;

    const double len = static_cast<double> (length);
    double p = std::fmod (position, len);
    if (p < 0.0)
        p += len;
    int j = static_cast<int> (p);
    if (j >= length)
    {
        j = 0;
        p = 0.0;
    }
    if (j < 0)
        j = 0;
    out.index = j;
    out.fraction = static_cast<float> (p - static_cast<double> (j));
    return out;
}
} // namespace borvinge::fx
