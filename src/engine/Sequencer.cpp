#include "engine/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace borvinge
{
namespace
{
constexpr double kMinTempoBpm = 30.0;
constexpr double kMaxTempoBpm = 300.0;
// Host positions beyond 2^26 beats (centuries of music) are held there, so that the number of
// the shortest step (1/32) still fits an int32 and the clock arithmetic stays exact.
constexpr double kMaxHostBeats = 67108864.0;
// A host position this far from where the clock expected it is a jump, a loop or a new start.
constexpr double kResyncBeats = 0.05;
// Step times meant to fall on a sample can come out a hair early in floating point; closer than
// this they count as on the sample, so truncation does not move them one sample back.
constexpr double kSampleSnap = 1.0e-4;
// A host position this close to a whole number of steps (counted in steps) is on that step.
constexpr double kStepSnap = 1.0e-6;
// Single precision rounds a step length by far less than this (relative).
constexpr double kStepLengthRounding = 1.0e-6;
// The sixteenth counter is only used modulo 16; it wraps at a multiple of 16 well inside int32.
constexpr double kSixteenthWrap = 1073741824.0;

enum PlayMode : int32_t { takt = 0, fras = 1, tangent = 2 };
constexpr int32_t kFragaSvar = 5;

double snapToSample (double samples) noexcept
{
    const double nearest = std::floor (samples + 0.5);
    return std::abs (samples - nearest) < kSampleSnap ? nearest : samples;
}

// Step lengths are whole fractions of a beat held in single precision, so the triplet lengths are
// a hair long and a position on one of their boundaries divides to just under a whole number, the
// more so the later it lies. Counted in the whole number of steps per beat they stand for, such a
// position is whole; it is then taken as that many steps, any other position keeps `steps`.
double wholeStepsAt (double beats, double stepBeats, double steps) noexcept
{
    const double perBeat = std::floor (1.0 / stepBeats + 0.5);
    if (! (perBeat >= 1.0) || std::abs (perBeat * stepBeats - 1.0) > kStepLengthRounding)
        return steps;
    const double exact = beats * perBeat;
    const double whole = std::floor (exact + 0.5);
    return std::abs (exact - whole) < kStepSnap ? whole : steps;
}

// The step that contains `beats` is the next one the clock handles (and plays at once when it
// has begun). A position within a hair of a step's start counts as that start, as step times do,
// so the step before it does not sound on the same sample. Clamped in double before the conversion.
int32_t stepBefore (double beats, double stepBeats, double samplesPerBeat) noexcept
{
    double steps = beats / stepBeats;
    const double nearest = std::floor (steps + 0.5);
    if (std::abs (steps - nearest) * stepBeats * samplesPerBeat < kSampleSnap)
        steps = nearest;
    else
        steps = wholeStepsAt (beats, stepBeats, steps);
    const double step = std::floor (steps) - 1.0;
    if (! (step == step))
        return -1;
    const double limit = static_cast<double> (std::numeric_limits<int32_t>::max() - 2);
    return static_cast<int32_t> (std::clamp (step, -limit, limit));
}

double stepStartBeat (int32_t k, double stepBeats, float swing) noexcept
{
    double beat = static_cast<double> (k) * stepBeats;
    if ((k & 1) != 0)
        beat += static_cast<double> (swing) * stepBeats / 2.0;
    return beat;
}

void playStep (Engine& e, const Params& p, int32_t k, double stepBeats, double tempoBpm) noexcept
{
    if (e.live == nullptr || k < 0 || e.live->slotCount < 1)
        return;

    if (e.patternLength <= 0 || e.groupIndex < 0 || k < e.groupStartStep)
    {
        // The clock was set afresh (a start, a jump, a restart, another phrase): the group is
        // found from the step number alone, counting whole groups of the first group's length.
        e.buildGroup (0, p);
        e.groupIndex = 0;
        const int32_t firstLength = std::max (1, e.patternLength);
        const int32_t group = k / firstLength;
        e.groupStartStep = k - k % firstLength;
        if (group != 0)
        {
            e.buildGroup (group, p);
            e.groupIndex = group;
        }
        // That group may be shorter than the first; past its end the next one begins here.
        if (k - e.groupStartStep >= std::max (1, e.patternLength))
        {
            ++e.groupIndex;
            e.buildGroup (e.groupIndex, p);
            e.groupStartStep = k;
        }
    }
    else if (k - e.groupStartStep >= std::max (1, e.patternLength))
    {
        // Groups follow one another by their own lengths, which differ when the pattern is free
        // and the stutter repeats change from group to group, or when a new phrase lays out its
        // slots differently.
        ++e.groupIndex;
        e.buildGroup (e.groupIndex, p);
        e.groupStartStep = k;
    }
    const int32_t group = e.groupIndex;
    const int32_t s = k - e.groupStartStep;
    if (s >= kMaxSteps)
        return;

    const GroupStep step = e.grid[static_cast<size_t> (s)];
    if (step.syllable < 0)
        return;

    const double spanSeconds = stepBeats * static_cast<double> (step.length) * (60.0 / tempoBpm);
    const float gate = std::clamp (p.gate, 0.1f, 1.0f);
    const auto durationSeconds = static_cast<float> (spanSeconds * static_cast<double> (gate));
    const float offset = p.rytm == kFragaSvar && (group % 2) == 1 ? 5.0f : 0.0f;
    e.triggerSyllable (step.syllable, durationSeconds, p, -1.0f, offset, step.reverse != 0, group);
}

void handleEvent (Engine& e, const juce::MidiMessageMetadata& event, const Params& p) noexcept
{
    if (event.numBytes < 1 || event.numBytes > 3)
        return;
    const juce::MidiMessage message (event.data, event.numBytes, static_cast<double> (event.samplePosition));
    e.handleMidi (message, p);
}
} // namespace

BlockTransport BlockTransport::later (int samples, double sampleRate) const noexcept
{
    BlockTransport t = *this;
    t.positionBeats += static_cast<double> (samples) * tempoBpm / 60.0 / sampleRate;
    return t;
}

BlockTransport makeTransport (const juce::Optional<juce::AudioPlayHead::PositionInfo>& info) noexcept
{
    BlockTransport t;
    if (! info.hasValue())
        return t;

    if (const auto bpm = info->getBpm(); bpm.hasValue() && std::isfinite (*bpm))
        t.tempoBpm = std::clamp (*bpm, kMinTempoBpm, kMaxTempoBpm);

    if (const auto ppq = info->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
    {
        t.positionBeats = std::clamp (*ppq, -kMaxHostBeats, kMaxHostBeats);
        t.playing = info->getIsPlaying();
    }
    return t;
}

BlockTransport readTransport (juce::AudioPlayHead* playHead) noexcept
{
    if (playHead == nullptr)
        return {};
    return makeTransport (playHead->getPosition());
}

void gatherBlockMidi (const juce::MidiBuffer& in, juce::MidiKeyboardState& keyboard, juce::MidiBuffer& out,
                      int numSamples) noexcept
{
    out.clear();
    for (const auto event : in)
    {
        if (event.numBytes < 1 || event.numBytes > 3)
            continue;
        if (event.numBytes < juce::MidiMessage::getMessageLengthFromFirstByte (event.data[0]))
            continue;
        out.addEvent (event.data, event.numBytes, event.samplePosition);
    }
    // The keyboard spreads its notes over samples 0 .. numSamples - 1; a block without samples
    // would put them at -1.
    keyboard.processNextMidiBuffer (out, 0, std::max (1, numSamples), true);
}

void walkBlock (Engine& e, const Params& params, const BlockTransport& transport, float* outL, float* outR,
                const float* input, int numSamples, juce::MidiBufferIterator firstEvent,
                juce::MidiBufferIterator endEvent, int eventOffset) noexcept
{
    numSamples = std::max (0, numSamples);
    const double tempo = transport.tempoBpm;
    const double samplesPerBeat = e.sampleRate * 60.0 / tempo;
    const double beatsPerSample = tempo / 60.0 / e.sampleRate;
    const double stepBeats = divBeats (params.div);
    const bool tangentMode = params.play == tangent;

    // Clock set-up.
    const int32_t slotCount = e.live != nullptr ? e.live->slotCount : 0;
    if (slotCount != e.lastSlotCount)
    {
        e.lastSlotCount = slotCount;
        e.groupIndex = -1;
    }

    const bool wasSynced = e.hostSynced;
    const bool synced = params.play == takt && transport.playing;
    e.hostSynced = synced;
    double blockStartBeat = synced ? transport.positionBeats : e.beatPosition;
    const bool stepLengthChanged = stepBeats != e.lastStepBeats;
    e.lastStepBeats = stepBeats;

    if (synced)
    {
        // A host that starts playing is followed from where it stands, even when it stands where
        // it stopped: the keys may have moved the clock in between.
        if (! wasSynced || std::abs (blockStartBeat - e.expectedPpq) > kResyncBeats || stepLengthChanged)
        {
            e.stepIndex = stepBefore (blockStartBeat, stepBeats, samplesPerBeat);
            e.groupIndex = -1;
        }
    }
    else if (! tangentMode && e.running)
    {
        if (wasSynced)
        {
            // The host stopped while keys are held: the phrase starts again from here rather
            // than from a clock position the host left behind.
            e.restartPending = false;
            blockStartBeat = 0.0;
            e.stepIndex = -1;
            e.groupIndex = -1;
        }
        else if (stepLengthChanged)
        {
            // Step numbers count in the old step length; find where the new one stands.
            e.stepIndex = stepBefore (blockStartBeat, stepBeats, samplesPerBeat);
            e.groupIndex = -1;
        }
    }

    const auto clockRuns = [&] { return synced || (! tangentMode && e.running); };
    const auto render = [&] (int from, int to) {
        if (to > from && outL != nullptr)
            e.renderSpan (outL, outR != nullptr ? outR : outL, input, from, to, params);
    };

    // Sample-accurate walk.
    int renderPos = 0;
    auto event = firstEvent;
    while (renderPos < numSamples)
    {
        const bool haveEvent = event != endEvent;
        const int64_t eventPos = haveEvent ? static_cast<int64_t> ((*event).samplePosition) - eventOffset
                                           : static_cast<int64_t> (numSamples);
        const int segmentEnd = static_cast<int> (std::clamp<int64_t> (eventPos, renderPos, numSamples));

        while (clockRuns() && e.stepIndex < std::numeric_limits<int32_t>::max() - 1)
        {
            const int32_t k = e.stepIndex + 1;
            const double at = snapToSample ((stepStartBeat (k, stepBeats, params.swing) - blockStartBeat) * samplesPerBeat);
            if (! (at < static_cast<double> (segmentEnd)))
                break;
            const int stepSample = static_cast<int> (std::max (at, static_cast<double> (renderPos)));
            render (renderPos, stepSample);
            renderPos = stepSample;
            e.stepIndex = k;
            e.walkPosition = stepSample;
            playStep (e, params, k, stepBeats, tempo);
        }

        render (renderPos, segmentEnd);
        renderPos = segmentEnd;

        if (haveEvent && eventPos <= segmentEnd)
        {
            e.walkPosition = segmentEnd;
            handleEvent (e, *event, params);
            ++event;
            if (! synced && ! tangentMode && e.running && e.restartPending)
            {
                // Beat 0 falls on the sample of the key that started the phrase.
                e.restartPending = false;
                blockStartBeat = -static_cast<double> (segmentEnd) * beatsPerSample;
                e.stepIndex = -1;
                e.groupIndex = -1;
            }
        }
    }

    // Events beyond the block (every event of a block without samples): no rendering, no restart.
    e.walkPosition = numSamples;
    for (; event != endEvent; ++event)
        handleEvent (e, *event, params);

    // Advance the clock.
    const double blockBeats = static_cast<double> (numSamples) * beatsPerSample;
    if (synced)
        e.expectedPpq = blockStartBeat + blockBeats;
    else
        e.beatPosition = e.running ? blockStartBeat + blockBeats : 0.0;
    e.bpm = tempo;
    e.sixteenthPosition += static_cast<double> (numSamples) / e.sampleRate * tempo / 60.0 * 4.0;
    e.sixteenthCounter = static_cast<int32_t> (std::fmod (std::floor (e.sixteenthPosition), kSixteenthWrap));
    e.walkStartSample += numSamples;
}
} // namespace borvinge
