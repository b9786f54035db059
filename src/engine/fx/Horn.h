#pragma once

#include "engine/Dsp.h"

#include <cstdint>

namespace borvinge
{
// The horn filter of parameter "tone": a band-limited, driven colouring that turns the voice
// into a megaphone, a telephone, an old radio or a sheet-metal pipe. Types are the choice index:
// 0 off, 1 Megafon, 2 Telefon, 3 Radio, 4 Plåtrör.
struct Horn
{
    enum Type : int32_t { off = 0, megafon = 1, telefon = 2, radio = 3, platror = 4 };

    BandPass bandPassA[2];
    BandPass bandPassB[2];   // Plåtrör only
    Comb comb[2];            // Plåtrör only: the pipe resonances
    OnePole highPass[2];     // low-pass at the high-pass corner; the horn uses x minus it
    OnePole lowPass[2];
    float radioPhase = 0.0f; // radians of the slow wobble, kept inside one wobble period
    uint32_t radioNoise = 99;
    int32_t type = -1;       // type the filters were last designed for; -1 = design afresh
    float sampleRate = 48000.0f;

    // Step of the radio wobble per sample frame, and the period after which sin(7 x phase)
    // repeats; the phase wraps there so that it never grows past float resolution.
    static constexpr float kRadioStep = 0.0002f;
    static constexpr float kRadioPeriod = static_cast<float> (kTwoPi / 7.0);

    // Stores the rate, clears both comb lines and forces a redesign at the next use. The band
    // filters, one-poles and the radio state keep their values.
    void prepare (double sampleRateHz) noexcept;

    // Runs in place over the block when `tone` is not off and `mix` is at least 0.001;
    // otherwise leaves signal and state untouched.
    void process (float* left, float* right, int numSamples, int tone, float mix) noexcept;

private:
    void design (int32_t newType) noexcept;
    void processChannel (float* x, int numSamples, int ch, float mix, float startPhase) noexcept;
};
} // namespace borvinge
