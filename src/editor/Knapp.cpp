/*
 * Paints the language toggle as a rounded frame split into an "SV" left half and an "EN" right
 * half, lighting the half of the current language.
 */
#include "editor/Knapp.h"

#include "language/Sprak.h"

#include <algorithm>

namespace sprak
{
Knapp::Knapp (const juce::String& name) : juce::Button (name) {}

Knapp::~Knapp() = default;

void Knapp::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const float fw = (float) std::max (getWidth() - 1, 0);
    const float fh = (float) std::max (getHeight() - 1, 0);

    g.setColour (highlighted ? accent.withAlpha ((juce::uint8) 0xb2) : frame);
    g.drawRoundedRectangle (0.5f, 0.5f, fw, fh, 3.0f, 1.0f);

    // Before the editor has set the language, Swedish counts as current.
    const bool english = laddat() && lage();
    // The label is 72% of the frame height, capped at 11: a 20 px button (fh = 19) gives min
    // (13.68, 11) = 11.
    g.setFont (juce::Font (std::min (fh * 0.72f, 11.0f), juce::Font::bold));
    g.setColour (english ? dim : accent);
    g.drawText ("SV", juce::Rectangle<float> (0.5f, 0.5f, fw / 2.0f, fh), juce::Justification::centred, false);
    g.setColour (english ? accent : dim);
    g.drawText ("EN", juce::Rectangle<float> (0.5f + fw / 2.0f, 0.5f, fw / 2.0f, fh), juce::Justification::centred, false);
}
} // namespace sprak
