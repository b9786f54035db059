/*
 * Calls setText twice before the audio thread runs and checks that the next processBlock adopts
 * only the second text, under both settings of the lang parameter. The adopted phrase and its
 * labels must match a direct parse of that text byte for byte.
 */
#include "ParserTestUtil.h"

#include "processor/PluginProcessor.h"

using namespace borvinge;
using namespace borvinge::testing;

namespace
{
void runOneBlock (BorvingeProcessor& proc)
{
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    proc.processBlock (buffer, midi);
}

TEST (HandOver, TwoTextsBeforeOneBlockAdoptOnlyTheSecond)
{
    for (bool english : { false, true })
    {
        BorvingeProcessor proc;
        proc.apvts.getParameter ("lang")->setValueNotifyingHost (english ? 1.0f : 0.0f);
        proc.prepareToPlay (48000.0, 64);
        // A first block after prepareToPlay, with no text set yet, runs before any text arrives.
        runOneBlock (proc);

        const auto second = utf8 ("hall\xc3\xa5, DU 12~");
        proc.setText ("ett", false);
        proc.setText (second, false);
        runOneBlock (proc);

        const auto expected = parse (second, english);
        ASSERT_GT (expected->syllableCount, 0);
        EXPECT_EQ (std::memcmp (proc.livePhrase.get(), expected.phrase.get(), sizeof (Phrase)), 0);
        EXPECT_EQ (proc.phraseLabels.texts, expected.labels.texts);
        EXPECT_TRUE (isSound (expected));
    }
}
} // namespace
