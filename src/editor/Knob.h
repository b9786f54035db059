#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One continuous or whole-number parameter: a rotary slider with its caption and its value text
// painted underneath. The owner fills `label`, binds `attachment` and sets the tooltip and the
// slider's fill colour.
class Knob : public juce::Component
{
public:
    Knob();
    ~Knob() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Slider slider;
    juce::String label; // Swedish caption, translated when drawn; empty means none
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
