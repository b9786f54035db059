/*
 * Plays BorvingeProcessor blocks as a host would while the counter from AllocationCounter.h
 * tallies each allocation and free made on the calling thread, and requires counted blocks to make
 * none. The fixture owns the processor, a FakePlayHead, one stereo buffer and a MIDI buffer
 * reserved up front; runBlock counts only processBlock, then clears the MIDI and moves the play
 * head on. The tests cover every preset with held keys, preset loads and text changes between
 * blocks, and a MIDI storm with transport jumps and live input, after one test that checks the
 * counter itself.
 */
#include "AllocationCounter.h"
#include "OfflineHost.h"
#include "engine/Dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using borvinge::testkit::FakePlayHead;
using borvinge::testkit::setParam;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

// Plays blocks the way a host does and counts what the audio thread allocates or frees in them.
class AudioThreadFixture : public ::testing::Test
{
protected:
    BorvingeProcessor processor;
    FakePlayHead playHead;
    juce::AudioBuffer<float> buffer { 2, kBlock };
    juce::MidiBuffer midi;
    uint32_t rng = 12345;

    void SetUp() override
    {
        // Reserves 65 536 bytes of MIDI storage before any block, so it is already in place when
        // tests add up to 64 events a block.
        midi.ensureSize (1 << 16);
        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (kRate, kBlock);
        processor.prepareToPlay (kRate, kBlock);
        runBlock(); // the first block may settle lazily created framework state; it is not counted
    }

    void TearDown() override { processor.setPlayHead (nullptr); }

    // rng starts at 12345 in every fixture, so each run sees the same noise and the same MIDI
    // storm.
    float noise()
    {
        return borvinge::whiteNoise (rng);
    }

    void fillInput (bool loud)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, loud ? noise() : 0.0f);
    }

    // Runs one block and returns how many allocations and frees it made.
    int64_t runBlock()
    {
        // The counter lives only around processBlock, so clearing the MIDI and moving the play
        // head afterwards are not counted.
        rtcheck::ScopedAllocationCount counter;
        processor.processBlock (buffer, midi);
        const auto n = counter.count();
        midi.clear();
        if (playHead.playing)
            playHead.ppq += kBlock / kRate * playHead.bpm / 60.0;
        return n;
    }

    int64_t runBlocks (int count, bool loudInput = false)
    {
        int64_t total = 0;
        for (int b = 0; b < count; ++b)
        {
            fillInput (loudInput);
            total += runBlock();
        }
        return total;
    }

    void holdChord()
    {
        // runBlock clears the MIDI after each block, so the four note-ons reach only the next
        // block and the keys then stay held.
        for (int note : { 48, 55, 60, 63 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    }
};
} // namespace

TEST (AllocationCounter, SeesNewMallocAndFree)
{
    rtcheck::ScopedAllocationCount counter;
    // volatile pointers keep the compiler from dropping the new and delete pair; the vector object
    // and its 16 floats are the two news.
    std::vector<float>* volatile probe = new std::vector<float> (16);
    delete probe;
    void* volatile raw = std::malloc (8);
    std::free (raw);
    EXPECT_EQ (counter.count(), 6); // two news and a malloc, and their three frees
}

TEST_F (AudioThreadFixture, EveryPresetPlaysWithoutAllocating)
{
    for (int p = 0; p < processor.getNumPrograms(); ++p)
    {
        processor.setCurrentProgram (p);
        holdChord();
        EXPECT_EQ (runBlocks (12), 0) << "preset " << p;
        // A present, playing host lets the preset run its tempo-synced paths too; the state is
        // reset and all notes released so the next preset starts clean.
        playHead.present = playHead.playing = true;
        EXPECT_EQ (runBlocks (6), 0) << "preset " << p << " with the host playing";
        playHead.present = playHead.playing = false;
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        runBlock();
    }
}

TEST_F (AudioThreadFixture, PresetLoadsAndTextChangesBetweenBlocks)
{
    holdChord();
    const juce::String texts[] = { "hej hopp i lingonskogen", juce::String::fromUTF8 ("åtta ÖL! i*n~~ ja?"),
                                   "one two three", {}, juce::String::repeatedString ("ba ", 400) };
    for (int round = 0; round < 10; ++round)
    {
        // Stepping by 37 spreads the rounds over the presets, and jmax keeps the modulo from
        // dividing by zero when there are no presets.
        processor.setCurrentProgram ((round * 37) % juce::jmax (1, processor.getNumPrograms()));
        processor.setText (texts[round % 5], true);
        holdChord();
        EXPECT_EQ (runBlocks (4), 0) << "round " << round;
    }
}

TEST_F (AudioThreadFixture, MidiStormTransportJumpsAndInput)
{
    setParam (processor, "input", 1.0f);
    playHead.present = true;
    for (int block = 0; block < 200; ++block)
    {
        for (int e = 0; e < 64; ++e)
        {
            // This maps noise() onto a sample position inside the block and a note from 24 upward,
            // taking noise() to lie between -1 and 1.
            const int pos = static_cast<int> ((noise() * 0.5f + 0.5f) * (kBlock - 1));
            const int note = 24 + static_cast<int> ((noise() * 0.5f + 0.5f) * 80.0f);
            const float pick = noise();
            // The pick sorts each event into a note-on, a note-off, an all-notes-off or a short
            // system exclusive message.
            if (pick < -0.3f)
                midi.addEvent (juce::MidiMessage::noteOn (1 + e % 16, note, (juce::uint8) 90), pos);
            else if (pick < 0.8f)
                midi.addEvent (juce::MidiMessage::noteOff (1 + e % 16, note), pos);
            else if (pick < 0.9f)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), pos);
            else
            {
                const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x7f, 0x09, 0x01, 0xf7 };
                midi.addEvent (sysex, sizeof (sysex), pos);
            }
        }
        // Every seventh block toggles play, every eleventh jumps to a whole beat, and blocks 25,
        // 75, 125 and 175 flip route between 1 and 0.
        if (block % 7 == 0)
            playHead.playing = ! playHead.playing;
        if (block % 11 == 0)
            playHead.ppq = std::floor (noise() * 1000.0f);
        if (block % 50 == 25)
            setParam (processor, "route", block % 100 == 25 ? 1.0f : 0.0f);
        fillInput (true);
        EXPECT_EQ (runBlock(), 0) << "block " << block;
    }
}
