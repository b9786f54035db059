/*
 * Wraps one BorvingeProcessor for tests. It adds a hand-moved playhead and helpers that build
 * timed MIDI events. Rig runs blocks, keeps an absolute sample count and gathers every syllable
 * start from the engine's voice-call log. Tests call phrase() and set() first and may start the
 * fake transport with hostPlays(), then call run() or runFor() and read the starts with take().
 * The playhead beat is recomputed from now on each run(), so host time and processor time advance
 * together.
 */
#pragma once

#include "TestPhrase.h"

#include "engine/Engine.h"
#include "processor/PluginProcessor.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace seqtest
{
// A host transport the test moves by hand.
struct FakePlayHead final : juce::AudioPlayHead
{
    bool hasBpm = true;
    bool hasPpq = true;
    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = false;

    // Leaving out bpm or ppq when their flags are false lets a test hand the processor a partial
    // transport.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (hasBpm)
            info.setBpm (bpm);
        if (hasPpq)
            info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }
};

struct Midi
{
    int sample;
    juce::MidiMessage message;
};

// Note-ons use velocity 0.8 and controller events value 0; the channel defaults to 1.
inline Midi on (int sample, int key, int channel = 1) { return { sample, juce::MidiMessage::noteOn (channel, key, 0.8f) }; }
inline Midi off (int sample, int key, int channel = 1) { return { sample, juce::MidiMessage::noteOff (channel, key) }; }
inline Midi cc (int sample, int number, int channel = 1)
{
    return { sample, juce::MidiMessage::controllerEvent (channel, number, 0) };
}

// One processor, prepared, with its blocks counted in samples and every syllable start collected.
class Rig
{
public:
    explicit Rig (int blockSize = 512, double sampleRate = 48000.0)
        : proc (std::make_unique<BorvingeProcessor>()), rate (sampleRate)
    {
        proc->prepareToPlay (sampleRate, blockSize);
        set ("bars", 0); // "Fri": the pattern is as long as the phrase
    }

    void set (const char* id, float plainValue)
    {
        auto* p = proc->apvts.getParameter (id);
        // The parameter takes a normalised value, so the plain value, such as a choice index, is
        // converted through the parameter's own range first.
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    void phrase (const borvinge::Phrase& p)
    {
        *proc->pendingPhrase = p;
        proc->phraseReady = true;
    }

    // The host plays from `beat` at the current sample (and follows the samples from there).
    void hostPlays (double beat, double bpm = 120.0)
    {
        proc->setPlayHead (&head);
        head.playing = true;
        head.bpm = bpm;
        hostBeat = beat;
        // hostSample marks the sample at which hostBeat holds; later blocks extrapolate the beat
        // from it.
        hostSample = now;
    }
    // Only the playing flag drops; run() then stops updating ppq, so the playhead keeps reporting
    // the beat where it stopped.
    void hostStops() { head.playing = false; }
    void hostLeaves() { proc->setPlayHead (nullptr); }

    // Runs one block; events are at block positions.
    void run (int numSamples, const std::vector<Midi>& events = {}, int channels = 2)
    {
        juce::AudioBuffer<float> buffer (channels, numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        for (const auto& e : events)
            midi.addEvent (e.message, e.sample);
        if (head.playing)
            head.ppq = hostBeat + static_cast<double> (now - hostSample) * head.bpm / 60.0 / rate;
        proc->processBlock (buffer, midi);
        now += numSamples;
        collect();
    }

    void runFor (int64_t totalSamples, int blockSize = 512)
    {
        while (totalSamples > 0)
        {
            // The last block is the remainder: 7000 samples run as 13 blocks of 512 and one of
            // 344.
            const int n = static_cast<int> (std::min<int64_t> (blockSize, totalSamples));
            run (n);
            totalSamples -= n;
        }
    }

    borvinge::Engine& engine() { return proc->engine; }

    // Syllable starts since the last call.
    std::vector<borvinge::TriggerRecord> take()
    {
        // clear() follows the move because a moved-from vector is valid but in an unspecified
        // state.
        auto out = std::move (triggers);
        triggers.clear();
        return out;
    }

    std::unique_ptr<BorvingeProcessor> proc;
    FakePlayHead head;
    int64_t now = 0;
    std::vector<borvinge::TriggerRecord> triggers;

private:
    void collect()
    {
        const auto& log = proc->engine.voiceCalls;
        // fresh counts the starts since the last collect(); at most kCapacity of them can be read
        // back from the log, and any beyond that are not collected.
        const int64_t fresh = log.triggerTotal - seen;
        // back counts down from the largest index to 0; the tests read the resulting list in
        // rising sample time.
        for (int64_t back = std::min<int64_t> (fresh, borvinge::VoiceCallLog::kCapacity) - 1; back >= 0; --back)
            triggers.push_back (log.recent (static_cast<int> (back)));
        seen = log.triggerTotal;
    }

    double rate;
    double hostBeat = 0.0;
    int64_t hostSample = 0;
    int64_t seen = 0;
};

inline std::vector<int64_t> times (const std::vector<borvinge::TriggerRecord>& records)
{
    std::vector<int64_t> out;
    for (const auto& r : records)
        out.push_back (r.sampleTime);
    return out;
}

inline std::vector<int> syllables (const std::vector<borvinge::TriggerRecord>& records)
{
    std::vector<int> out;
    for (const auto& r : records)
        out.push_back (r.syllable);
    return out;
}
} // namespace seqtest
