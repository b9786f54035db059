/*
 * Stresses the processor and engine at their edges. It covers the host transport stopping and
 * resuming under held keys, a step length changed mid-phrase, blocks longer than the prepared
 * size, huge or non-finite host positions, malformed MIDI, and re-preparation. Most tests run a
 * Rig and compare the collected start times and syllables; some call makeTransport and
 * gatherBlockMidi directly. A seeded random script played twice checks that the whole engine state
 * comes out identical.
 */
#include "Rig.h"

#include "engine/Sequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace seqtest;
using borvinge::TriggerRecord;

TEST (TaktHostStop, KeysHeldWhenTheHostStopsRestartThePhraseAtOnce)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.hostPlays (0.0);
    rig.runFor (2048);
    rig.run (512, { on (0, 60) }); // a key while the host drives the clock
    rig.runFor (30000);
    EXPECT_FALSE (rig.take().empty());
    EXPECT_TRUE (rig.engine().running);

    // With a key still down when the host stops, the keys take over the clock and restart the
    // phrase on the stop sample: syllable 0 at stoppedAt and syllable 1 6000 samples later, with
    // no restart left pending.
    rig.hostStops();
    const int64_t stoppedAt = rig.now;
    rig.run (512);
    rig.runFor (6000);
    const auto t = rig.take();
    EXPECT_EQ (times (t), (std::vector<int64_t> { stoppedAt, stoppedAt + 6000 }));
    EXPECT_EQ (syllables (t), (std::vector<int> { 0, 1 }));
    EXPECT_FALSE (rig.engine().restartPending);
}

TEST (TaktHostStop, NoKeysHeldMeansSilenceAfterTheStop)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.hostPlays (0.0);
    // The only key comes and goes inside the first block, so once the host stops nothing drives
    // the clock and beatPosition returns to 0.
    rig.run (512, { on (0, 60), off (100, 60) });
    rig.runFor (20000);
    rig.take();
    rig.hostStops();
    rig.runFor (30000);
    EXPECT_TRUE (rig.take().empty());
    EXPECT_EQ (rig.engine().beatPosition, 0.0);
}

TEST (TaktHostStop, HostResumingWhereItStoppedIsFollowedAgain)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.hostPlays (0.0);
    rig.runFor (24064);
    rig.hostStops();
    // The resume point is read from the engine, so the host restarts exactly at the beat the
    // engine last followed.
    const double stoppedAt = rig.engine().expectedPpq;

    // Keys drive the clock meanwhile, far past where the host stopped.
    rig.run (512, { on (0, 60) });
    // The keys drive the clock for 60000 samples, far enough that a resume reusing the key clock's
    // position would show.
    rig.runFor (60000);
    rig.run (512, { off (0, 60) });
    rig.take();

    rig.hostPlays (stoppedAt);
    const int64_t resumedAt = rig.now;
    rig.run (512);
    rig.runFor (12000);
    const auto t = rig.take();
    // Host beat 1.00267: step 4 has begun and sounds at once, step 5 at beat 1.25.
    const auto stepFive = resumedAt + static_cast<int64_t> ((1.25 - stoppedAt) * 24000.0);
    // stepFive lies (1.25 − 1.00267) × 24000 = 5936 samples after the resume, and the next step
    // 6000 later.
    EXPECT_EQ (times (t), (std::vector<int64_t> { resumedAt, stepFive, stepFive + 6000 }));
    EXPECT_EQ (syllables (t), (std::vector<int> { 0, 1, 2 }));
}

TEST (StepLengthChange, ClockRealignsWithoutBurstOrGap)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.run (512, { on (0, 60) });
    rig.runFor (24000 - 512);
    // Keys start the clock at sample 0; over 24000 samples the 1/16 steps fall every 6000.
    EXPECT_EQ (times (rig.take()), (std::vector<int64_t> { 0, 6000, 12000, 18000 }));

    rig.set ("div", 4); // 1/32 from beat 1
    rig.run (512);
    // A 1/32 step is 3000 samples at 24000 per beat, so the step at beat 1 still falls at 24000
    // and the next at 27000.
    EXPECT_EQ (times (rig.take()), (std::vector<int64_t> { 24000 }));
    rig.runFor (6000 - 512);
    EXPECT_EQ (times (rig.take()), (std::vector<int64_t> { 27000 }));

    rig.set ("div", 0); // 1/8 from beat 1.25: the step of beat 1.0 has begun
    rig.run (512);
    // Switching to 1/8 at beat 1.25 sounds the cell begun at beat 1.0 at once, at 30000, and the
    // next 1/8 line, beat 1.5, follows at 36000: no burst of missed steps and no wait for a whole
    // new step.
    EXPECT_EQ (times (rig.take()), (std::vector<int64_t> { 30000 }));
    rig.runFor (12000);
    EXPECT_EQ (times (rig.take()), (std::vector<int64_t> { 36000 }));
}

TEST (OversizedBlocks, EventsLandOnTheirSamplesAcrossPieces)
{
    Rig rig (64);
    rig.phrase (PhraseBuilder().words (4).get());
    rig.set ("play", 1); // Fras: every key starts the phrase on its sample
    // The 1000-sample block exceeds the prepared 64, and the keys at 63, 64 and 65 straddle the
    // first piece boundary yet each start on its own sample.
    rig.run (1000, { on (0, 60), on (63, 61), on (64, 62), on (65, 63), on (500, 64), on (999, 65), on (1500, 66) });
    EXPECT_EQ (times (rig.take()), (std::vector<int64_t> { 0, 63, 64, 65, 500, 999 }));
    // monoInput keeps the 128 samples it has for a prepared size of 64 rather than growing to the
    // 1000-sample block.
    EXPECT_EQ (rig.engine().heldCount, 7); // the event beyond the block is still handed over
    EXPECT_EQ (rig.engine().monoInput.size(), 128u);
}

TEST (OversizedBlocks, PiecesGiveTheSameResultAsOneBlock)
{
    Rig small (64);
    Rig large (1000);
    for (Rig* rig : { &small, &large })
    {
        rig->phrase (PhraseBuilder().words (3).rest().word (2).get());
        rig->set ("input", 1);
        rig->set ("swing", 0.3f);
        rig->set ("div", 4);
    }
    // Overlapping keys, some near block ends, over 60 blocks of 1000 samples; any difference
    // between 64-sample and 1000-sample preparation would show in starts, durations or the
    // sixteenth position.
    const std::vector<std::vector<Midi>> script {
        { on (700, 60) }, {}, {}, { on (333, 64) }, {}, { off (10, 60) }, {}, {}, { off (999, 64) }, {}, { on (64, 67) },
    };
    for (int block = 0; block < 60; ++block)
    {
        const auto& events = static_cast<size_t> (block) < script.size() ? script[static_cast<size_t> (block)] : std::vector<Midi> {};
        small.run (1000, events);
        large.run (1000, events);
    }
    const auto a = small.take();
    const auto b = large.take();
    ASSERT_GT (a.size(), 12u);
    ASSERT_EQ (a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ (a[i].sampleTime, b[i].sampleTime) << i;
        EXPECT_EQ (a[i].syllable, b[i].syllable) << i;
        EXPECT_EQ (a[i].durationSeconds, b[i].durationSeconds) << i;
    }
    EXPECT_EQ (small.engine().monoInput.size(), 128u);
    EXPECT_NEAR (small.engine().sixteenthPosition, large.engine().sixteenthPosition, 1e-9);
}

TEST (OversizedBlocks, HostTransportCarriesAcrossPieces)
{
    Rig rig (100);
    rig.phrase (PhraseBuilder().words (4).get());
    rig.hostPlays (0.0);
    // Ten blocks of 4096 are 40960 samples; steps every 6000 give seven starts, 0 to 36000, each
    // on an exact multiple.
    for (int i = 0; i < 10; ++i)
        rig.run (4096);
    const auto t = rig.take();
    ASSERT_EQ (t.size(), 7u);
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ (t[i].sampleTime, static_cast<int64_t> (i) * 6000);
}

TEST (IntegerHygiene, LateAndAbsurdHostPositions)
{
    {
        // Group numbers past 53000 overflow int32 in the stutter seed; beat 1e7 in groups of one
        // bar of 1/16 is group 2.5 million.
        Rig rig;
        rig.phrase (PhraseBuilder().words (4).get());
        // rytm 2 is stamning. One bar is 16 steps of 6000 samples, so runFor covers one bar. Beat
        // 1e7 sits on a step boundary, so every start falls on a multiple of 6000. Stamning
        // repeats allow between five and sixteen starts, from syllable 0 to syllable 3.
        rig.set ("rytm", 2);
        rig.set ("bars", 1);
        rig.hostPlays (1.0e7);
        rig.runFor (16 * 6000);
        const auto t = rig.take();
        ASSERT_GE (t.size(), 5u);
        ASSERT_LE (t.size(), 16u);
        for (size_t i = 0; i < t.size(); ++i)
        {
            EXPECT_EQ (t[i].sampleTime % 6000, 0);
            EXPECT_EQ (t[i].seed, 2500000);
        }
        EXPECT_EQ (t[0].syllable, 0);
        EXPECT_EQ (t.back().syllable, 3);
    }
    // Huge, infinite or NaN positions may give no more than the four starts 20000 samples hold at
    // 6000 apart, and stepIndex must stay above -2^30.
    for (const double beat : { 1.0e15, -1.0e15, std::numeric_limits<double>::infinity(), std::nan ("") })
    {
        Rig rig;
        rig.phrase (PhraseBuilder().words (4).get());
        rig.hostPlays (beat);
        rig.runFor (20000);
        EXPECT_LE (rig.take().size(), 4u) << beat;
        EXPECT_GE (rig.engine().stepIndex, -(1 << 30)) << beat;
    }
}

TEST (IntegerHygiene, TransportIsMadeSafe)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (1.0e300);
    info.setPpqPosition (-2.5);
    info.setIsPlaying (true);
    // makeTransport caps the tempo at 300 and keeps a finite negative position as given.
    auto t = borvinge::makeTransport (info);
    EXPECT_EQ (t.tempoBpm, 300.0);
    EXPECT_EQ (t.positionBeats, -2.5);
    EXPECT_TRUE (t.playing);

    info.setBpm (std::numeric_limits<double>::infinity());
    info.setPpqPosition (std::nan (""));
    // A non-finite tempo falls back to 120 and a NaN position to 0, and this transport reports not
    // playing.
    t = borvinge::makeTransport (info);
    EXPECT_EQ (t.tempoBpm, 120.0);
    EXPECT_EQ (t.positionBeats, 0.0);
    EXPECT_FALSE (t.playing);

    t = borvinge::makeTransport ({});
    EXPECT_EQ (t.tempoBpm, 120.0);
    EXPECT_FALSE (t.playing);
}

TEST (MidiStorage, SystemExclusiveIsSkippedAndShortMessagesToo)
{
    juce::MidiKeyboardState keyboard;
    juce::MidiBuffer in;
    const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x7f, 0x09, 0x01, 0x00, 0x11, 0x22, 0x33, 0x44, 0xf7 };
    in.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 10);
    in.addEvent (sysex, sizeof (sysex), 20);
    const juce::uint8 clipped[] = { 0x90, 0x40 }; // a note-on without its velocity byte
    in.addEvent (clipped, 2, 25);
    in.addEvent (juce::MidiMessage::noteOff (1, 60), 30);
    juce::MidiBuffer out;
    out.ensureSize (4096);
    // With a 64-sample block, only the note-on at 10 and note-off at 30 come out; the
    // system-exclusive message and the two-byte note-on are dropped.
    borvinge::gatherBlockMidi (in, keyboard, out, 64);

    std::vector<std::pair<int, int>> got; // (position, status)
    for (const auto e : out)
        got.push_back ({ e.samplePosition, e.data[0] });
    EXPECT_EQ (got, (std::vector<std::pair<int, int>> { { 10, 0x90 }, { 30, 0x80 } }));

    // Through the processor: the notes around the system-exclusive message still arrive.
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    juce::AudioBuffer<float> buffer (2, 512);
    // The note-on and note-off of the same key survive the dropped messages, giving one start, one
    // release and nothing held.
    rig.proc->processBlock (buffer, in);
    EXPECT_EQ (rig.engine().heldCount, 0);
    EXPECT_EQ (rig.engine().voiceCalls.releaseTotal, 1);
    EXPECT_EQ (rig.engine().voiceCalls.triggerTotal, 1);
}

TEST (MidiStorage, OnScreenKeysInABlockWithoutSamplesSitAtSampleZero)
{
    juce::MidiKeyboardState keyboard;
    keyboard.noteOn (1, 60, 1.0f);
    keyboard.noteOn (1, 64, 1.0f);
    keyboard.noteOff (1, 60, 0.0f);
    juce::MidiBuffer in;
    juce::MidiBuffer out;
    out.ensureSize (4096);
    // With a block length of 0 the three keyboard events, two note-ons and one note-off, all go to
    // sample 0.
    borvinge::gatherBlockMidi (in, keyboard, out, 0);
    int count = 0;
    for (const auto e : out)
    {
        EXPECT_EQ (e.samplePosition, 0);
        ++count;
    }
    EXPECT_EQ (count, 3);

    // In an ordinary block they are spread over its samples.
    keyboard.noteOn (1, 67, 1.0f);
    keyboard.noteOn (1, 69, 1.0f);
    // The two new presses must be placed inside the block's 256 samples.
    borvinge::gatherBlockMidi (in, keyboard, out, 256);
    for (const auto e : out)
    {
        EXPECT_GE (e.samplePosition, 0);
        EXPECT_LT (e.samplePosition, 256);
    }
}

namespace
{
// Holds what play() records of one run for the Determinism test.
struct Snapshot
{
    std::vector<TriggerRecord> triggers;
    std::vector<double> doubles;
    std::vector<int64_t> ints;
    std::vector<float> output;
};

// durationSeconds is compared by its bytes, so two identical NaN durations match where == would
// not; the other fields use ==.
bool sameRecords (const std::vector<TriggerRecord>& a, const std::vector<TriggerRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].syllable != b[i].syllable || a[i].sampleTime != b[i].sampleTime
            || std::memcmp (&a[i].durationSeconds, &b[i].durationSeconds, sizeof (float)) != 0
            || a[i].pitch != b[i].pitch || a[i].offsetSemitones != b[i].offsetSemitones || a[i].reverse != b[i].reverse
            || a[i].seed != b[i].seed)
            return false;
    return true;
}

// The seed fixes every choice: parameters every 50 blocks, host start at blocks 10 mod 70 and stop
// at 40 mod 70, and blocks of 0 to 599 samples with up to three key events. An event position may
// equal the block length, one sample past its end.
Snapshot play (uint64_t seed)
{
    Rig rig (256);
    juce::Random random (static_cast<juce::int64> (seed));
    Snapshot s;
    rig.phrase (PhraseBuilder().word (2, { 1, true }).rest().word (3).word (1, { 2 }).get());
    for (int block = 0; block < 400; ++block)
    {
        if (block % 50 == 0)
        {
            rig.set ("play", static_cast<float> (random.nextInt (3)));
            rig.set ("rytm", static_cast<float> (random.nextInt (6)));
            rig.set ("div", static_cast<float> (random.nextInt (5)));
            rig.set ("swing", random.nextFloat() * 0.6f);
            rig.set ("stammer", random.nextFloat());
            rig.set ("bars", static_cast<float> (random.nextInt (5)));
        }
        if (block % 70 == 10)
            rig.hostPlays (random.nextDouble() * 64.0 - 4.0, 60.0 + random.nextDouble() * 200.0);
        if (block % 70 == 40)
            rig.hostStops();
        std::vector<Midi> events;
        const int n = random.nextInt (600);
        for (int e = random.nextInt (4); e > 0; --e)
        {
            const int at = random.nextInt (n + 1);
            const int key = 48 + random.nextInt (24);
            events.push_back (random.nextBool() ? on (at, key) : off (at, key));
        }
        rig.run (n, events);
    }
    s.triggers = rig.take();
    const auto& e = rig.engine();
    s.doubles = { e.beatPosition, e.expectedPpq, e.bpm, e.sixteenthPosition };
    // Flags and the atomic syllable go in as integers; grid cells are packed as syllable × 1000 +
    // length × 10 + reverse so one vector compare covers them.
    s.ints = { e.stepIndex, e.groupIndex, e.patternLength, e.keyCursor, e.triggerCounter, e.heldCount, e.running,
               e.restartPending, e.hostSynced, e.currentSyllable.load(), e.walkStartSample };
    for (const auto& g : e.grid)
        s.ints.push_back (g.syllable * 1000 + g.length * 10 + g.reverse);
    return s;
}
} // namespace

TEST (Determinism, TwoProcessorsFedAlikeAgreeBitForBit)
{
    const auto a = play (77);
    const auto b = play (77);
    ASSERT_GT (a.triggers.size(), 50u);
    EXPECT_TRUE (sameRecords (a.triggers, b.triggers));
    // The doubles are compared bitwise, so even NaNs or signed zeros must agree.
    EXPECT_EQ (0, std::memcmp (a.doubles.data(), b.doubles.data(), a.doubles.size() * sizeof (double)));
    EXPECT_EQ (a.ints, b.ints);
    const auto c = play (78);
    // Seed 78 must give different starts, so the script really steers the result.
    EXPECT_FALSE (sameRecords (a.triggers, c.triggers));
}

TEST (Preparation, LatencyBuffersAndTheSequencerAtRest)
{
    // Each case is a sample rate, a prepared block size, the expected latency in samples and the
    // expected monoInput length.
    struct Case { double rate; int block; int latency; size_t mono; };
    // The latencies 66 at 44100, 72 at 48000, 144 at 96000 and 12 at 8000 match 1.5 ms of samples;
    // 300 Hz still gives 1, and a NaN rate gives the 48000 value. monoInput is 128 except for the
    // 512 block at 44100.
    const Case cases[] = {
        { 44100.0, 512, 66, 576 }, { 48000.0, 16, 72, 128 }, { 96000.0, 0, 144, 128 },
        { 8000.0, 64, 12, 128 },   { 300.0, 64, 1, 128 },    { std::nan (""), 64, 72, 128 },
    };
    for (const auto& c : cases)
    {
        BorvingeProcessor proc;
        proc.prepareToPlay (c.rate, c.block);
        EXPECT_EQ (proc.getLatencySamples(), c.latency) << c.rate;
        EXPECT_EQ (proc.engine.monoInput.size(), c.mono) << c.rate;
    }

    struct Counter final : juce::AudioProcessorListener
    {
        int latencyChanges = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override { latencyChanges += d.latencyChanged ? 1 : 0; }
    } counter;

    Rig rig;
    rig.proc->addListener (&counter);
    rig.phrase (PhraseBuilder().words (4).get());
    rig.run (512, { on (0, 60), on (1, 64) });
    rig.runFor (20000);
    rig.proc->keyboardState.noteOn (1, 70, 1.0f);
    const int length = rig.engine().patternLength;
    const double sixteenths = rig.engine().sixteenthPosition;

    // Preparing twice with the same rate and block reports the change only once, from 72 samples
    // at 48000 to 66 at 44100.
    rig.proc->prepareToPlay (44100.0, 512);
    rig.proc->prepareToPlay (44100.0, 512);
    EXPECT_EQ (counter.latencyChanges, 1);
    const auto& e = rig.engine();
    // Preparation stops the sequencer, resets cursors, counters, beat, expected host beat, glide
    // and shown syllable, and takes the new rate. It keeps patternLength and sixteenthPosition.
    EXPECT_FALSE (e.running);
    EXPECT_EQ (e.heldCount, 0);
    for (int n : e.heldNotes)
        EXPECT_EQ (n, -1);
    EXPECT_EQ (e.stepIndex, -1);
    EXPECT_EQ (e.groupIndex, -1);
    EXPECT_EQ (e.keyCursor, 0);
    EXPECT_EQ (e.triggerCounter, 0);
    EXPECT_EQ (e.beatPosition, 0.0);
    EXPECT_EQ (e.expectedPpq, -1.0);
    EXPECT_EQ (e.glidedPitch, -1.0f);
    EXPECT_EQ (e.currentSyllable.load(), -1);
    EXPECT_EQ (e.sampleRate, 44100.0);
    EXPECT_EQ (e.patternLength, length);
    EXPECT_EQ (e.sixteenthPosition, sixteenths);

    // The on-screen key pressed before the preparation is gone.
    rig.run (512);
    EXPECT_EQ (e.heldCount, 0);
    EXPECT_FALSE (e.running);
    rig.proc->removeListener (&counter);
}

TEST (Preparation, BlocksBeforePreparationAreSilentAndSafe)
{
    BorvingeProcessor proc;
    *proc.pendingPhrase = PhraseBuilder().words (2).get();
    proc.phraseReady = true;
    juce::AudioBuffer<float> buffer (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 3);
    proc.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_FALSE (proc.phraseReady.load());
    EXPECT_EQ (proc.engine.voiceCalls.triggerTotal, 0);
}

TEST (Preparation, OddBuffersAreHandled)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.run (512, { on (5, 60) }, 1); // one channel serves as both outputs
    rig.run (512, {}, 0);             // no channel at all: the clock still runs
    rig.runFor (6000);
    // With one channel and then none, the clock keeps its 6000-sample grid: starts at 5 and 6005.
    EXPECT_EQ (times (rig.take()), (std::vector<int64_t> { 5, 6005 }));
}
