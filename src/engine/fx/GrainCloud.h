#pragma once

#include <cstdint>
#include <vector>

namespace borvinge
{
// One snippet of the grain cloud.
struct Grain
{
    bool active = false;
    float age = 0.0f;    // samples played so far
    float length = 1.0f; // samples
    float start = 0.0f;  // ring position read at age 0
    float rate = 1.0f;   // 1 forward, -1 reversed, 2 an octave up
    float pan = 0.0f;    // -0.8..0.8, negative favours the left
};

// Short windowed snippets of the last two seconds of the signal, scattered over the stereo field
// ("KORN").
struct GrainCloud
{
    static constexpr int kMaxGrains = 12;

    float sampleRate = 48000.0f;
    float countdown = 0.0f; // samples until the next grain is due
    int32_t ringLength = 0;
    int32_t writeIndex = 0;
    std::vector<float> ringLeft, ringRight;
    Grain grains[kMaxGrains];
    uint32_t randomState = 777; // never reset: the cloud's pattern runs on across preparations

    // Allocates both rings (two seconds) and silences the cloud.
    void prepare (double sampleRateHz);

    // Zeroes both rings and stops every grain; position, countdown and random state run on.
    void clear() noexcept;

    // In place over one block. Runs when `korn` > 0.001 or `grainsActive` says the stage ran in
    // the previous block (so grains fade out over one more block); updates `grainsActive`.
    void process (float* left, float* right, int numSamples, float korn, bool& grainsActive) noexcept;

private:
    void startGrain (float korn, float intervalSeconds, float reverseChance) noexcept;
};
} // namespace borvinge
