/*
 * Drives BorvingeProcessor the way a host and an editor do: its fixed properties, the bus layouts
 * it accepts, and how setText parses text, bumps textVersion, records undo snapshots and hands a
 * phrase to the audio thread. The hand-over goes through pendingPhrase under phraseLock and is
 * flagged by phraseReady; the next processBlock copies it into livePhrase and clears the flag.
 * runOneBlock stands in for one host callback, so the flag states before and after it show which
 * side of the hand-over ran.
 */
#include "engine/ParamTable.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace borvinge;

namespace
{
// The value is normalised, so 0 and 1 are the two ends of the language choice, and 1 gives an
// English phrase.
void setLanguage (BorvingeProcessor& proc, bool english)
{
    auto* p = proc.apvts.getParameter ("lang");
    p->setValueNotifyingHost (english ? 1.0f : 0.0f);
}

// processBlock is where a pending phrase and a pending reset are taken up, so each call here is
// one chance for the audio side to act.
void runOneBlock (BorvingeProcessor& proc, int samples = 64)
{
    juce::AudioBuffer<float> buffer (2, samples);
    juce::MidiBuffer midi;
    proc.processBlock (buffer, midi);
}
} // namespace

TEST (Processor, BasicPropertiesAndStartState)
{
    BorvingeProcessor proc;
    EXPECT_EQ (proc.getName(), "BORVINGE");
    // isinf alone would also accept negative infinity; the second check pins the tail to positive
    // infinity.
    EXPECT_TRUE (std::isinf (proc.getTailLengthSeconds()));
    EXPECT_GT (proc.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (proc.acceptsMidi());
    EXPECT_FALSE (proc.producesMidi());
    EXPECT_FALSE (proc.isMidiEffect());
    EXPECT_TRUE (proc.hasEditor());
    EXPECT_EQ (proc.getBus (true, 0)->getName(), juce::String::fromUTF8 ("Ingång"));
    EXPECT_EQ (proc.getBus (false, 0)->getName(), "Output");

    // A new processor already has a phrase waiting and a reset asked for, and the first block
    // after prepareToPlay takes up both.
    EXPECT_EQ (proc.textVersion.load(), 1);
    EXPECT_TRUE (proc.undoHistory.empty());
    EXPECT_TRUE (proc.phraseReady.load());
    EXPECT_TRUE (proc.resetRequested.load());

    proc.prepareToPlay (48000.0, 64);
    runOneBlock (proc);
    EXPECT_FALSE (proc.phraseReady.load());
    EXPECT_FALSE (proc.resetRequested.load());
}

TEST (Processor, BusLayoutRule)
{
    BorvingeProcessor proc;
    using Set = juce::AudioChannelSet;
    // Output must be stereo. Input may be stereo, mono, disabled or missing, and 5.1 on either
    // side is refused.
    struct Case { bool hasInput; Set in; Set out; bool accepted; } cases[] = {
        { true, Set::stereo(), Set::stereo(), true },
        { true, Set::mono(), Set::stereo(), true },
        { true, Set::disabled(), Set::stereo(), true },
        { false, Set::disabled(), Set::stereo(), true },
        { true, Set::stereo(), Set::mono(), false },
        { true, Set::create5point1(), Set::stereo(), false },
        { true, Set::stereo(), Set::create5point1(), false },
        { true, Set::stereo(), Set::disabled(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        if (c.hasInput)
            layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (proc.isBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
    // A layout with no output bus at all is refused as well.
    juce::AudioProcessor::BusesLayout noOutput;
    noOutput.inputBuses.add (Set::stereo());
    EXPECT_FALSE (proc.isBusesLayoutSupported (noOutput));
}

TEST (Processor, SetTextReturnsEarlyOnlyWhenNothingChanged)
{
    BorvingeProcessor proc;
    proc.setText ("hej", true);
    const int version = proc.textVersion.load();
    ASSERT_EQ (proc.undoHistory.size(), 1u);

    // Unchanged text returns before parsing, whether or not an undo step was asked for, so neither
    // the version nor the history moves.
    proc.setText ("hej", false);
    proc.setText ("hej", true);
    EXPECT_EQ (proc.textVersion.load(), version);
    EXPECT_EQ (proc.undoHistory.size(), 1u);

    proc.setText ("Hej", false); // case-sensitive comparison
    EXPECT_EQ (proc.textVersion.load(), version + 1);
    EXPECT_EQ (proc.undoHistory.size(), 1u);

    // Switching the language makes the same text differ for setText, so it is parsed again; with
    // undo off no snapshot is added.
    setLanguage (proc, true);
    proc.setText ("Hej", false); // the same text in another language is parsed again
    EXPECT_EQ (proc.textVersion.load(), version + 2);
    EXPECT_TRUE (proc.phraseEnglish);
    EXPECT_EQ (proc.undoHistory.size(), 1u);
}

TEST (Processor, UndoSnapshotHoldsTheStateFromBeforeTheChange)
{
    BorvingeProcessor proc;
    proc.setText ("ett", false);
    const auto two = juce::String::fromUTF8 ("två");
    proc.setText (two, true);
    ASSERT_EQ (proc.undoHistory.size(), 1u);
    // The snapshot is the processor state as binary XML, taken before the change, so it still
    // reads ett while currentText is already två.
    auto xml = juce::AudioProcessor::getXmlFromBinary (proc.undoHistory.back().getData(),
                                                        (int) proc.undoHistory.back().getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("text"), "ett");
    EXPECT_EQ (proc.currentText, two);
}

TEST (Processor, TwoHandOversBeforeABlockAdoptOnlyTheLast)
{
    BorvingeProcessor proc;
    proc.prepareToPlay (48000.0, 64);
    runOneBlock (proc);
    proc.setText ("ett", false);
    proc.setText (juce::String::fromUTF8 ("två"), false);
    EXPECT_TRUE (proc.phraseReady.load());
    // The second setText overwrites pendingPhrase while phraseReady is still set, so the first
    // phrase is never played and pending matches scratchPhrase, the last one built.
    EXPECT_EQ (std::memcmp (proc.pendingPhrase.get(), proc.scratchPhrase.get(), sizeof (Phrase)), 0);
    runOneBlock (proc);
    EXPECT_FALSE (proc.phraseReady.load());
    EXPECT_EQ (std::memcmp (proc.livePhrase.get(), proc.scratchPhrase.get(), sizeof (Phrase)), 0);
}

TEST (Processor, AudioThreadNeverWaitsForTheLock)
{
    BorvingeProcessor proc;
    proc.prepareToPlay (48000.0, 64);
    proc.setText ("hej", false);
    {
        // With the lock held here, the block must give up on the hand-over and leave the phrase
        // pending; the next block, run without the lock, takes it.
        const juce::SpinLock::ScopedLockType held (proc.phraseLock);
        runOneBlock (proc); // would deadlock if the block waited
        EXPECT_TRUE (proc.phraseReady.load());
    }
    runOneBlock (proc);
    EXPECT_FALSE (proc.phraseReady.load());
}

TEST (Processor, AnyTextIsAccepted)
{
    BorvingeProcessor proc;
    const juce::String texts[] = {
        {}, juce::String::fromUTF8 ("\xF0\x9F\x98\x80 emoji"), juce::String::fromUTF8 ("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
        juce::String::repeatedString ("a ", 100000), juce::String::charToString (0x0301) + "e",
    };
    // Whether a text counts as unchanged is worked out against currentText, so an empty first text
    // leaves the version alone if the start text is empty; every other text bumps it by one.
    int version = proc.textVersion.load();
    for (const auto& t : texts)
    {
        const bool unchanged = t == proc.currentText;
        proc.setText (t, true);
        EXPECT_EQ (proc.currentText, t);
        EXPECT_EQ (proc.textVersion.load(), unchanged ? version : ++version);
    }
}
