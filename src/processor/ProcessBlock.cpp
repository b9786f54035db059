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
    const double sr = borvinge::usableSampleRate (sampleRate);
    const int block = std::clamp (samplesPerBlock, 0, kMaxPreparedBlock);

    engine.sampleRate = sr;
    engine.prepareVoices (sr);
    engine.effects.prepare (sr, block);

    engine.monoInput.assign (static_cast<size_t> (std::max (64, block) + 64), 0.0f);
    engine.restSequencer();
    engine.currentSyllable.exchange (-1);

    const int lookAhead = engine.effects.latencySamples();
    if (getLatencySamples() != lookAhead)
        setLatencySamples (lookAhead);

    keyboardState.reset();

    blockMidi.ensureSize (kBlockMidiBytes);
    blockMidi.clear();
    preparedBlockSize = std::max (1, block);
    // The chain works on two channels; a host that hands over a single channel gets a spare one.
    spareChannel.assign (static_cast<size_t> (preparedBlockSize), 0.0f);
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
        engine.effects.resetTails();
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
    borvinge::BlockMeters meters;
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

        if (pieceLeft != nullptr)
        {
            float* chainRight = pieceRight;
            if (chainRight == pieceLeft)
            {
                chainRight = spareChannel.data();
                std::copy (pieceLeft, pieceLeft + length, chainRight);
            }
            const auto piece = engine.effects.process (pieceLeft, chainRight, length, params, engine.bpm);
            meters.outputPeak = std::max (meters.outputPeak, piece.outputPeak);
            meters.limiterReduction = std::max (meters.limiterReduction, piece.limiterReduction);
        }

        event = pieceEnd;
        start += length;
    } while (start < numSamples);

    outputPeak.store (meters.outputPeak);
    limiterReduction.store (meters.limiterReduction);
    midi.clear();
}
