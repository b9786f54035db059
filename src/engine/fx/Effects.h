#pragma once

#include "engine/Dsp.h"
#include "engine/fx/Echo.h"
#include "engine/fx/GrainCloud.h"
#include "engine/fx/Horn.h"
#include "engine/fx/Limiter.h"
#include "engine/fx/ShimmerVerb.h"

#include <cstdint>

namespace borvinge
{
struct Params;

// What the editor's level meter shows for one block.
struct BlockMeters
{
    float outputPeak = 0.0f;       // largest |sample| of either output channel
    float limiterReduction = 0.0f; // largest 1 - gain of the limiter
};

// The effects chain after the voice, with every state it keeps between blocks: drive, ring
// modulator, bit crusher, horn, grains, DC blocker, tempo echo, sheet-metal combs, room with
// shimmer, width, output gain and the look-ahead limiter. Audio thread only, except prepare.
struct Effects
{
    double sampleRate = 48000.0;

    float crushHeldLeft = 0.0f;
    float crushHeldRight = 0.0f;
    float crushPhase = 1.0f;
    Horn horn;
    GrainCloud grainCloud;
    Echo echo;
    ShimmerVerb shimmerVerb;
    Limiter limiter;
    OnePole dcBlock[2];
    Comb platComb[2];
    float ringPhase = 0.0f;    // cycles; runs on across preparations and resets
    bool grainsActive = false; // the grain stage ran in the previous block

    // The only place that allocates: sizes every line and buffer for the rate and for blocks of
    // up to `maxBlockSize` samples, and silences every tail.
    void prepare (double sampleRateHz, int maxBlockSize);

    // What a preset load clears: the echo, the grains, the room and the shimmer. No allocation.
    void resetTails() noexcept;

    // Runs the whole chain in place on one block of the voice. `left` and `right` are two
    // distinct channels of `numSamples` samples; `bpm` is the block's tempo. Returns the meter
    // values of the block (zero for an empty block).
    BlockMeters process (float* left, float* right, int numSamples, const Params& params,
                         double bpm) noexcept;

    // The limiter's look-ahead: the latency the processor reports.
    int latencySamples() const noexcept { return limiter.delay; }

    bool isPrepared() const noexcept { return prepared; }

    // The room stage: sheet-metal combs (when `plat` > 0.001) and the reverb with shimmer; runs
    // when `roomMix` or `shimmer` is above 0.001, otherwise everything in it stays frozen.
    void processRoom (float* left, float* right, int numSamples, float plat, float roomMix,
                      float roomSize, float shimmer) noexcept;

private:
    bool prepared = false;
};

// Stereo width on a block: the side signal is scaled by 1 + width; runs when width > 0.001.
void applyWidth (float* left, float* right, int numSamples, float width) noexcept;
} // namespace borvinge
