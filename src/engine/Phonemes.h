#pragma once

#include <cstdint>

namespace borvinge
{
// Class of a phoneme row.
enum class PhonemeKind : int32_t
{
    Pause = 0,
    Vowel = 1,
    Nasal = 2,
    Liquid = 3,
    Glide = 4,
    VoicelessFricative = 5,
    VoicedFricative = 6,
    Aspirate = 7,
    VoicelessStop = 8,
    VoicedStop = 9
};

// One row of the phoneme table: class and the formant voice's acoustic targets.
struct PhonemeDef
{
    PhonemeKind kind;
    float f1, f2, f3;          // formant centres, Hz
    float b1, b2, b3;          // formant bandwidths, Hz
    float voicing;             // carrier source amount, 0..1
    float noise;               // frication level; for the aspirate, breath through the formants
    float noiseCentre;         // Hz, 0 without a noise band
    float noiseWidth;          // Hz, 0 without a noise band
    float durMs;               // nominal length at talk tempo 1
};

constexpr int kNumPhonemes = 43;

// Row `index` of the table; indices above the last row read the last row (and, for safety,
// negative ones read row 0).
const PhonemeDef& phDef (int index) noexcept;
} // namespace borvinge
