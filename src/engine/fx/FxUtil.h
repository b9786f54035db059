#pragma once

// The wrap of a fractional read position into a circular line, shared by the effect units.

#include "engine/Dsp.h"

#include <cmath>

namespace borvinge::fx
{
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
