#pragma once

#include <cstdint>

namespace borvinge
{
// Class of a phoneme; the parser's syllable division looks only at Vowel.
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

// Acoustic targets of one phoneme for the formant voice.
struct PhonemeDef
{
    PhonemeKind kind;
    float f1, f2, f3; // formant centres, Hz
    float b1, b2, b3; // formant bandwidths, Hz
    float voicing;    // 0..1, voiced source
    float noise;      // 0..1; breath through the formants for Aspirate, band-filtered frication otherwise
    float noiseCentre; // Hz, 0 without a frication band
    float noiseWidth;  // Hz, 0 without a frication band
    float durMs;       // nominal duration at speaking tempo 1
};

constexpr int kNumPhonemes = 43;
constexpr int kLastPhoneme = kNumPhonemes - 1;

// Row `index` of the constant phoneme table. Rows are stored as bytes, so an index above the
// last row reads the last row (and, defensively, one below zero reads row 0).
const PhonemeDef& phDef (int index) noexcept;

inline bool isVowelPhoneme (int index) noexcept { return phDef (index).kind == PhonemeKind::Vowel; }
} // namespace borvinge
