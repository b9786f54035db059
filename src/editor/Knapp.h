#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sprak
{
// The "SV" | "EN" language toggle. It has no toggle state of its own: the half drawn as active
// follows the interface language.
class Knapp : public juce::Button
{
public:
    explicit Knapp (const juce::String& name);
    ~Knapp() override;

    juce::Colour accent { 0xffff8a1f }; // the active half, and the frame under the mouse
    juce::Colour dim { 0xff8b8e91 };    // the other half
    juce::Colour frame { 0xff34383b };  // the frame when the mouse is elsewhere

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knapp)
};
} // namespace sprak
