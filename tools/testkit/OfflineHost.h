#pragma once

// A host without a device: drives BorvingeProcessor block by block with a transport, MIDI notes
// and an input signal, and measures what comes out. Shared by the tests, the benchmarks and the
// render tool, so every one of them plays the processor the way a host does.

#include "processor/PluginProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace borvinge::testkit
{
// The host's transport as a play head. Absent means the processor sees no position at all.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    bool present = false;
    bool playing = false;
    double bpm = 120.0;
    double ppq = 0.0; // position of the next block's first sample, in quarter notes

    juce::Optional<PositionInfo> getPosition() const override;
};

struct NoteEvent
{
    double timeSeconds;
    int note;
    bool on;
};

struct RenderOptions
{
    double sampleRate = 48000.0;
    int preparedBlockSize = 512;
    int blockSize = 512;              // size of every block, unless randomBlocks
    bool randomBlocks = false;        // 1..2 x preparedBlockSize, drawn per block
    uint32_t seed = 1;
    double seconds = 1.0;
    bool hostPresent = false;
    bool hostPlaying = false;
    double hostBpm = 120.0;
    double hostStartBeat = 0.0;
    std::vector<NoteEvent> notes;
    const juce::AudioBuffer<float>* input = nullptr; // looped; silence when null
    bool prepare = true;              // call prepareToPlay first
};

struct RenderStats
{
    int64_t samples = 0;
    double audioSeconds = 0.0;
    double cpuSeconds = 0.0;
    double worstBlockFraction = 0.0;  // longest block's processing time / its duration
    float peak = 0.0f;
    int64_t nonFinite = 0;

    double realTimeRatio() const { return cpuSeconds > 0.0 ? audioSeconds / cpuSeconds : 0.0; }
};

// Renders `options.seconds` of audio. When `capture` is given it receives the stereo output.
RenderStats render (BorvingeProcessor& processor, const RenderOptions& options,
                    juce::AudioBuffer<float>* capture = nullptr);

// Sets one parameter by id to a plain value, the way the host or an attachment would.
void setParam (BorvingeProcessor& processor, const char* id, float plainValue);
} // namespace borvinge::testkit
