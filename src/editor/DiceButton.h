#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A button drawn as a die that shows another face at every click. The owner sets its click hook
// and may give it another colour.
class DiceButton : public juce::Button
{
public:
    // An empty tooltip gives the default "Slumpa", translated.
    explicit DiceButton (const juce::String& tooltip);
    ~DiceButton() override;

    int face = 5;                 // 1..6
    juce::Colour colour;

protected:
    void clicked() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceButton)
};
