#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class BorvingeProcessor;

// The parsed phrase as a row of cells, one per rhythm slot, with the syllable being spoken lit.
// It draws the processor's scratch phrase and labels, which only the message thread writes.
class RhythmRow : public juce::Component
{
public:
    explicit RhythmRow (BorvingeProcessor& processor);
    ~RhythmRow() override;

    void paint (juce::Graphics&) override;

    // Run by the panel's timer: repaints the row when the spoken syllable or the text version
    // changed since the last poll. Returns whether it asked for a repaint.
    bool pollRepaint();

    BorvingeProcessor& processor;
    int32_t seenSyllable = -2;
    int32_t seenTextVersion = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RhythmRow)
};
