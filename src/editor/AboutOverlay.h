#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The maker's card over the whole panel: hidden until the panel shows it, hidden again by any
// click on it.
class AboutOverlay : public juce::Component
{
public:
    AboutOverlay (const juce::String& title, const juce::String& subtitle);
    ~AboutOverlay() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // One run of the story: Swedish narrative text (translated when drawn) or a name, which
    // reads the same in both languages.
    struct StoryRun
    {
        const char* text; // UTF-8
        bool isName;
    };
    static const std::array<StoryRun, 9>& storyRuns();

    juce::String title;    // the product's name
    juce::String subtitle; // already translated by the owner

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
