/*
 * Lays out a rotary slider above a text strip and paints that strip itself: a 12 px caption when
 * the label is set, then the value text. `resized` and `paint` take the strip height from the same
 * two constants, so the slider and the painted text never overlap.
 */
#include "editor/Knob.h"

#include "editor/BorvingeColours.h"
#include "language/Sprak.h"

#include <algorithm>

namespace
{
constexpr int kStripWithCaption = 26;
constexpr int kStripValueOnly = 13;
constexpr int kCaptionHeight = 12;
} // namespace

Knob::Knob()
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The sweep runs from 1.25π to 2.75π, a 270-degree arc with its gap at the bottom; the final
    // true stops a drag at either end.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f,
                                juce::MathConstants<float>::pi * 2.75f, true);
    // Double-click reset stays off until the owner gives the parameter's default.
    slider.setDoubleClickReturnValue (false, 0.0);
    // The value text is painted here, so every change of the parameter (user, host, preset)
    // must repaint the whole knob.
    slider.onValueChange = [this] { repaint(); };
    addAndMakeVisible (slider);
}

Knob::~Knob()
{
    // The attachment listens to the slider, so it goes first.
    attachment.reset();
}

void Knob::resized()
{
    const int strip = label.isNotEmpty() ? kStripWithCaption : kStripValueOnly;
    // With a caption and an 80 px height the slider gets the top 54 px; the caption then fills 54
    // to 66 and the value text 66 to 80.
    slider.setBounds (0, 0, getWidth(), std::max (getHeight() - strip, 0));
}

void Knob::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const bool hasCaption = label.isNotEmpty();
    // Clamped so that a knob shorter than its strip still draws inside its bounds.
    const int stripHeight = std::min (h, hasCaption ? kStripWithCaption : kStripValueOnly);
    int top = h - stripHeight;
    int rest = stripHeight;

    if (hasCaption)
    {
        const int captionHeight = std::min (stripHeight, kCaptionHeight);
        g.setColour (BorvingeColours::muted);
        g.setFont (juce::Font (9.5f, juce::Font::plain));
        g.drawText (sprak::tr (label), 0, top, w, captionHeight, juce::Justification::centred, true);
        top += captionHeight;
        rest -= captionHeight;
    }

    g.setColour (BorvingeColours::text);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (slider.getTextFromValue (slider.getValue()), 0, top, w, rest,
                juce::Justification::centred, true);
}
