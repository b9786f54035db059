#include "processor/PluginProcessor.h"

#include "engine/Sequencer.h"

#include <algorithm>
#include <cmath>

namespace
{
// Largest block size taken from the host; larger prepared sizes are walked in pieces of this.
constexpr int kMaxPreparedBlock = 1 << 18;
// Room for several thousand short MIDI messages per block without growing on the audio thread.
constexpr size_t kBlockMidiBytes = 1 << 16;

// A rate the engine can count with: a device that reports none (or nonsense) runs as 48 kHz, and
// a rate outside 1 Hz .. 768 kHz is held there so that no buffer size or step count runs away.
double usableSampleRate (double sampleRate) noexcept
{
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0)
        return 48000.0;
    return std::clamp (sampleRate, 1.0, 768000.0);
}

// The limiter's look-ahead, which is also the reported latency: 1.5 ms, at least one sample,
// nearest whole sample with halves away from zero (std::round) in double precision.
int lookAheadSamples (double sampleRate) noexcept
{
    return std::max (1, static_cast<int> (std::round (0.0015 * sampleRate)));
}

struct ChainResult
{
    float peak = 0.0f;
    float reduction = 0.0f;
};

// Effects chain, limiter and meters. For now the voice passes through untouched and the meter
// reads the block's peak.
ChainResult runEffectsChain (float* left, float* right, int numSamples, const borvinge::Params&) noexcept
{
    ChainResult result;
    if (left == nullptr)
        return result;
    for (int i = 0; i < numSamples; ++i)
        result.peak = std::max ({ result.peak, std::abs (left[i]), std::abs (right[i]) });
    return result;
}

// Clears the echo, grain and room tails in the storage they already have: a reset must not size
// buffers on the audio thread.
void clearEffectTails (borvinge::Engine&) noexcept {}

void mixInputToMono (const juce::AudioBuffer<float>& buffer, int numInputs, int start, int length, float* mono) noexcept
{
    const float* left = buffer.getReadPointer (0, start);
    if (numInputs < 2)
    {
        std::copy (left, left + length, mono);
        return;
    }
    const float* right = buffer.getReadPointer (1, start);
    for (int i = 0; i < length; ++i)
        mono[i] = (left[i] + right[i]) * 0.5f;
}
} // namespace

void BorvingeProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const double sr = usableSampleRate (sampleRate);
    const int block = std::clamp (samplesPerBlock, 0, kMaxPreparedBlock);

    engine.sampleRate = sr;
    engine.prepareVoices (sr);

    engine.monoInput.assign (static_cast<size_t> (std::max (64, block) + 64), 0.0f);
    engine.restSequencer();
    engine.currentSyllable.exchange (-1);

    const int lookAhead = lookAheadSamples (sr);
    if (getLatencySamples() != lookAhead)
        setLatencySamples (lookAhead);

    keyboardState.reset();

    blockMidi.ensureSize (kBlockMidiBytes);
    blockMidi.clear();
    preparedBlockSize = std::max (1, block);
}

void BorvingeProcessor::releaseResources() {}

void BorvingeProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const auto transport = borvinge::readTransport (getPlayHead());
    adoptPendingPhrase();

    // Nothing is sized before the device is prepared: such a block stays silent.
    if (preparedBlockSize <= 0)
    {
        buffer.clear();
        midi.clear();
        return;
    }

    borvinge::gatherBlockMidi (midi, keyboardState, blockMidi, numSamples);

    if (resetRequested.exchange (false))
    {
        engine.silenceVoices();
        engine.clearHeldNotes();
        clearEffectTails (engine);
        engine.running = false;
    }

    const borvinge::Params params = borvinge::makeParams (rawParams.data());
    engine.live = livePhrase.get();

    const int numChannels = buffer.getNumChannels();
    const int numInputs = std::min (getTotalNumInputChannels(), numChannels);
    const bool useInput = params.input == 1 && numInputs > 0 && numSamples > 0;
    float* left = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    float* right = numChannels > 1 ? buffer.getWritePointer (1) : left;

    // A block longer than the prepared size is walked in pieces of at most that size, so the
    // per-block buffers are never overrun; each piece gets the events of its own samples.
    ChainResult meters;
    auto event = blockMidi.cbegin();
    const auto lastEvent = blockMidi.cend();
    int start = 0;
    do
    {
        const int length = std::min (preparedBlockSize, numSamples - start);
        const bool finalPiece = start + length >= numSamples;
        auto pieceEnd = event;
        if (finalPiece)
            pieceEnd = lastEvent;
        else
            while (pieceEnd != lastEvent && (*pieceEnd).samplePosition < start + length)
                ++pieceEnd;

        // The input shares the buffer with the output, so it is taken before the clearing.
        if (useInput)
            mixInputToMono (buffer, numInputs, start, length, engine.monoInput.data());
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.clear (ch, start, length);

        float* pieceLeft = left != nullptr ? left + start : nullptr;
        float* pieceRight = right != nullptr ? right + start : nullptr;
        borvinge::walkBlock (engine, params, transport.later (start, engine.sampleRate), pieceLeft, pieceRight,
                             useInput ? engine.monoInput.data() : nullptr, length, event, pieceEnd, start);

        const auto piece = runEffectsChain (pieceLeft, pieceRight, length, params);
        meters.peak = std::max (meters.peak, piece.peak);
        meters.reduction = std::max (meters.reduction, piece.reduction);

        event = pieceEnd;
        start += length;
    } while (start < numSamples);

    outputPeak.store (meters.peak);
    limiterReduction.store (meters.reduction);
    midi.clear();
}
