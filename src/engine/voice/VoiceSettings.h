#pragma once

#include <cstdint>

namespace borvinge
{
// The voice's sound settings for one chunk, built from the block's parameter snapshot. The
// defaults are those of the parameters at their defaults.
struct VoiceSettings
{
    int32_t source = 0;          // 0 Surr, 1 Fyrkant, 2 Supersåg, 3 Brus, 4 Puls
    float formantRatio = 1.0f;   // multiplies every formant frequency (mouth LFO included)
    float sharpFactor = 1.2f;    // multiplies every formant bandwidth: 2 - 1.6 x sharp
    float breath = 0.0f;         // 0..1
    float bright = 0.5f;         // 0..1
    float talkTempo = 1.0f;      // speaking speed, 1 = the phonemes' natural lengths
    float width = 0.3f;          // 0..1
    float spread = 10.0f;        // cents
};
} // namespace borvinge
