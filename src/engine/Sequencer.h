#pragma once

#include "engine/Engine.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace borvinge
{
// The host's transport for one block, already made safe to count with.
struct BlockTransport
{
    double tempoBpm = 120.0;    // 30..300
    double positionBeats = 0.0; // quarter notes at the block's first sample
    bool playing = false;

    // The same transport `samples` later at the same tempo (a block walked in pieces).
    BlockTransport later (int samples, double sampleRate) const noexcept;
};

// Tempo clamped to 30..300 (120 when absent or not finite); position 0 when absent or not
// finite and held to a range in which step numbers fit an int32; playing only when the host
// gives a position at all.
BlockTransport makeTransport (const juce::Optional<juce::AudioPlayHead::PositionInfo>& info) noexcept;
BlockTransport readTransport (juce::AudioPlayHead* playHead) noexcept;

// The block's MIDI as the engine takes it: messages of at most three bytes that are as long as
// their status byte needs (system-exclusive data is skipped before any message object is made
// from it), then the on-screen keyboard's notes merged in and spread over the block. `out` must
// have been given its storage beforehand, so nothing here allocates.
void gatherBlockMidi (const juce::MidiBuffer& in, juce::MidiKeyboardState& keyboard, juce::MidiBuffer& out,
                      int numSamples) noexcept;

// Walks one block sample-accurately: renders the voice up to every step and every MIDI event,
// plays each step's syllable and hands each event to the engine, then advances the clock.
// Event positions are taken relative to `eventOffset`. The outputs must already be cleared; they
// may be null when the block has no output channel.
void walkBlock (Engine& engine, const Params& params, const BlockTransport& transport, float* outL, float* outR,
                const float* input, int numSamples, juce::MidiBufferIterator firstEvent,
                juce::MidiBufferIterator endEvent, int eventOffset) noexcept;
} // namespace borvinge
