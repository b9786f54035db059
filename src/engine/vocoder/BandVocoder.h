#pragma once

#include "engine/Dsp.h"

#include <cstdint>

namespace borvinge
{
struct Params;

// Layout of the vocoder's bands for one band count and sharpness: centres spaced evenly on a
// logarithmic scale from 110 Hz to 8500 Hz, one Q for all, and the output gain that keeps the
// summed bands level.
struct BandLayout
{
    int count = 0;        // 4..40
    float ratio = 1.0f;   // centre of band i + 1 over centre of band i
    float q = 1.0f;
    float gain = 1.0f;

    float centreHz (int band) const noexcept;
};

// The band vocoder: splits a modulator into up to 40 bands, follows each band's level, and scales
// the same bands of a stereo carrier by those levels. It works one chunk (the engine's control
// period, at most 32 samples) at a time: band design, envelope and band-rhythm values per chunk,
// filters, envelopes and band gates per sample. The carrier is rendered by the caller (the
// oscillator banks playing the choir chord) and summed before it reaches the bands.
//
// Filter coefficients and states are held as arrays per field, so the per-sample work runs across
// the bands in vector registers; each band computes exactly the single-band recurrences.
//
// Audio thread only; nothing allocates.
struct BandVocoder
{
    static constexpr int kMaxBands = 40;
    static constexpr int kMinBands = 4;
    static constexpr int kMaxChunk = 32;
    static constexpr float kInputModulatorGain = 2.0f;
    static constexpr float kCarrierNoiseLevel = 0.08f;
    static constexpr float kInputCarrierGate = 0.005f;   // tracker peak above which input opens the carrier
    static constexpr float kSibilanceHz = 4500.0f;

    // Coefficients of one bank of band-passes (the shared band-pass design, one entry per band).
    struct BandCoefficients
    {
        float b0[kMaxBands] = {};
        float b2[kMaxBands] = {};
        float a1[kMaxBands] = {};
        float a2[kMaxBands] = {};
    };

    // States of one bank of band-passes (transposed direct form II).
    struct BandStates
    {
        float z1[kMaxBands] = {};
        float z2[kMaxBands] = {};
    };

    float sampleRate = 48000.0f;
    float gain = 1.0f;              // output gain of the bands, set at each design
    float designedRatio = -1.0f;    // formant ratio of the last design
    float designedSharp = -1.0f;    // sharpness of the last design
    int32_t designedBands = 0;      // band count of the last design; 0 forces a design
    float bandCentresHz[kMaxBands] = {};     // centres of the last design's layout
    float bandQ = 1.0f;                      // its Q
    BandCoefficients analysisCoefficients;   // modulator bands, at the centres
    BandStates analysisStates;
    BandCoefficients synthCoefficients;      // carrier bands, at the centres times the formant ratio
    BandStates synthStatesLeft;
    BandStates synthStatesRight;
    float bandEnvelopes[kMaxBands] = {};
    float bandGates[kMaxBands] = {};
    OnePole sibilance;              // low-pass at 4500 Hz; its high-pass output is let through
    uint32_t noiseState = 4242;     // carrier noise; runs on across preparations
    float carrierNoiseGain = kCarrierNoiseLevel; // its amplitude at the prepared rate

    static BandLayout layoutFor (int bands, float sharp) noexcept;

    // Band-rhythm gate targets of all 40 bands for the current sixteenth.
    static void bandTargets (int64_t sixteenthCounter, const Params& params, float* targets) noexcept;

    // Whether the carrier sounds in this chunk: always while frozen; with audio input while the
    // tracker's peak is above 0.005; with typed text while either speech voice is active. When
    // it does not, the caller leaves the carrier silent and its oscillators stand still.
    static bool carrierSounds (const Params& params, bool audioInput, float inputPeak,
                               bool speechActive) noexcept;

    // The modulator made from the block's mono audio input.
    static void inputModulator (const float* input, float* modulator, int numSamples) noexcept;

    // Stores the rate, forces a fresh band design and silences every band.
    void prepare (double sampleRate) noexcept;

    // Envelopes and filter states cleared, gates open, design forced; the rate stays.
    void reset() noexcept;

    // Adds the carrier noise (one value per sample, the same on both channels) to a rendered
    // carrier.
    void addCarrierNoise (float* carrierLeft, float* carrierRight, int numSamples) noexcept;

    // One chunk: adds the vocoded carrier and the sibilance to the outputs. The modulator is
    // mono; the carriers are the summed carrier of each channel (silent when carrierSounds said
    // no). formantRatio shifts the carrier bands; sixteenthCounter drives the band rhythm.
    void process (const float* modulator, const float* carrierLeft, const float* carrierRight,
                  float* outLeft, float* outRight, int numSamples, float formantRatio,
                  int64_t sixteenthCounter, const Params& params) noexcept;

private:
    void design (int bands, float formantRatio, float sharp) noexcept;

    template <bool frozen>
    void runBands (const float* modulator, const float* carrierLeft, const float* carrierRight,
                   float* outLeft, float* outRight, int numSamples, int bands,
                   const float* targets, float attack, float release, float gateStep) noexcept;
};
} // namespace borvinge
