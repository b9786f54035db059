// Sequencer paths that must not allocate: reset, SysEx, on-screen keys, oversized blocks, host.
#include "AllocationCounter.h"
#include "Rig.h"

#include <gtest/gtest.h>

#include <cstddef>

using namespace seqtest;

namespace
{
// Processes one block and returns how many allocations it made.
int64_t allocationsOf (BorvingeProcessor& proc, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    rtcheck::ScopedAllocationCount counter;
    proc.processBlock (buffer, midi);
    return counter.count();
}
} // namespace

TEST (NoAllocation, ResetSysExKeyboardOversizedBlocksAndHost)
{
    {
        // The counter sees what the framework would allocate: a long message object.
        rtcheck::ScopedAllocationCount counter;
        const juce::uint8 longMessage[20] = { 0xf0 };
        const juce::MidiMessage m (longMessage, 20);
        ASSERT_GT (counter.count(), 0);
    }

    Rig rig (128);
    rig.phrase (PhraseBuilder().words (4).rest().word (3, { 2, true }).get());
    rig.set ("input", 1);
    rig.set ("rytm", 4);
    rig.hostPlays (3.0);
    rig.head.ppq = 3.0;

    juce::AudioBuffer<float> buffer (2, 2048);
    juce::MidiBuffer midi;
    std::vector<juce::uint8> sysex (300, 0x11);
    sysex.front() = 0xf0;
    sysex.back() = 0xf7;

    for (int block = 0; block < 20; ++block)
    {
        // The message thread's side: a preset load and keys on the on-screen keyboard.
        rig.proc->resetRequested = block % 5 == 0;
        rig.proc->keyboardState.noteOn (1, 60 + block % 12, 1.0f);
        if (block == 10)
            rig.hostStops();
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 50 + block % 7, 1.0f), 3);
        midi.addEvent (sysex.data(), static_cast<int> (sysex.size()), 100);
        midi.addEvent (juce::MidiMessage::noteOff (1, 50 + (block + 3) % 7), 1500);
        midi.addEvent (juce::MidiMessage::allNotesOff (2), 2047);
        buffer.clear();
        rig.head.ppq += 2048.0 * 120.0 / 60.0 / 48000.0;
        EXPECT_EQ (allocationsOf (*rig.proc, buffer, midi), 0) << "block " << block;
    }
    EXPECT_GT (rig.engine().voiceCalls.triggerTotal, 10);
}
