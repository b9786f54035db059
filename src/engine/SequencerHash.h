#pragma once

#include <cstdint>

namespace borvinge
{
// The integer mixer behind every random decision of the sequencer (stutter repeats, word shuffle,
// random melody). Unsigned 32-bit with wrap-around, so the same phrase and settings always give
// the same pattern. Callers form their seeds in uint32 as well: a group number times a constant
// overflows int32 at late host positions.
constexpr uint32_t mixHash (uint32_t x) noexcept
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
} // namespace borvinge
