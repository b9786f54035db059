/*
 * Paints the main panel and the rows of its preset list. `paint` fills the background and
 * scanlines, draws the title and logo, frames each section through `drawPanel`, then adds the
 * group line, the captions over the choice boxes and the level meter. Every rectangle it reads
 * (`titleArea`, the frames, `meterArea`) is a member that `resized` fills from the layout tables.
 * Visible text goes through `sprak::tr`. `paintListBoxItem` maps a visible row through
 * `shownPresets` and highlights the preset the processor reports as current.
 */
#include "editor/BorvingePanel.h"

#include "editor/BorvingeColours.h"
#include "editor/GroupInfo.h"
#include "language/Sprak.h"
#include "presets/Preset.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace C = BorvingeColours;

// One section frame: a rounded panel with its title at the left of the top band and an optional
// subtitle at the right of the same band.
void drawPanel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, const juce::String& subtitle)
{
    g.setColour (C::panel);
    g.fillRoundedRectangle (area.toFloat(), 6.0f);
    g.setColour (C::line);
    // The outline is inset half a pixel and one pixel smaller, so the 1-pixel stroke lands on
    // pixel centres inside `area`; `std::max` keeps an empty area from giving a negative size.
    g.drawRoundedRectangle ((float) area.getX() + 0.5f, (float) area.getY() + 0.5f,
                            (float) std::max (0, area.getWidth() - 1), (float) std::max (0, area.getHeight() - 1),
                            6.0f, 1.0f);

    // The band sits 12 px in from each side and 8 px down, and is at most 16 px high (less when
    // the area is under 32 px tall); the list frame, 250 × 604, gives a 226 × 16 band.
    const juce::Rectangle<int> band (area.getX() + 12, area.getY() + 8, std::max (0, area.getWidth() - 24),
                                     std::min (16, std::max (0, area.getHeight() - 16)));
    // An empty title or subtitle draws nothing, which is how `paint` leaves out subtitles by
    // passing `{}`.
    if (title.isNotEmpty())
    {
        g.setColour (C::text);
        g.setFont (juce::Font (13.0f, juce::Font::bold));
        g.drawText (sprak::tr (title), band, juce::Justification::centredLeft, true);
    }
    if (subtitle.isNotEmpty())
    {
        g.setColour (C::muted);
        g.setFont (juce::Font (10.0f, juce::Font::plain));
        g.drawText (sprak::tr (subtitle), band, juce::Justification::centredRight, true);
    }
}

namespace
{
// Held limiter reductions above this change the meter's label and colour.
constexpr float kReductionShown = 0.02f;

void drawLogo (juce::Graphics& g, juce::Point<float> centre)
{
    const juce::PathStrokeType stroke (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // Three concentric arcs whose alpha falls as the radius grows, so the rings fade outward from
    // the dot.
    const struct { float radius; juce::uint8 alpha; } arcs[] = { { 5.0f, 0xff }, { 10.0f, 0xbf }, { 15.0f, 0x80 } };
    for (const auto& arc : arcs)
    {
        juce::Path path;
        // JUCE measures these angles in radians, clockwise from twelve o'clock, so each arc spans
        // the right-hand side of the centre, from 0.35 to 2.8.
        path.addCentredArc (centre.x, centre.y, arc.radius, arc.radius, 0.0f, 0.35f, 2.8f, true);
        g.setColour (C::cold.withAlpha (arc.alpha));
        g.strokePath (path, stroke);
    }
    g.setColour (C::cold);
    g.fillEllipse (centre.x - 3.0f, centre.y - 3.0f, 6.0f, 6.0f);
}
} // namespace

void BorvingePanel::paint (juce::Graphics& g)
{
    g.fillAll (C::ground);

    // Scanlines run the width of the window whatever the panel's size.
    g.setColour (C::sodium.withAlpha ((juce::uint8) 0x06));
    // The bounds are fixed at 1200 × 780; every third row gets a 1-pixel line.
    for (int y = 0; y < 780; y += 3)
        g.fillRect (0, y, 1200, 1);

    g.setColour (C::sodium);
    g.setFont (juce::Font (40.0f, juce::Font::bold).withHorizontalScale (0.82f));
    // The text starts 30 px in to leave room for the logo. Its height is the title height less 14,
    // and never negative: 52 gives 38.
    g.drawText (sprak::tr ("BORVINGE"), titleArea.getX() + 30, titleArea.getY(), std::max (0, titleArea.getWidth() - 30),
                std::max (titleArea.getHeight(), 14) - 14, juce::Justification::centredLeft, true);

    // The logo's centre lies inside the 30-pixel margin the title text leaves free.
    drawLogo (g, { (float) titleArea.getX() + 10.0f, (float) titleArea.getY() + 19.0f });

    // The count's word follows the interface language: the composed text has no row of its own.
    const auto soundCount = juce::String ((int) borvinge::factoryPresets().size()) + " " + sprak::tr ("ljud");
    drawPanel (g, listFrame, sprak::tr ("SÄNDNINGAR"), soundCount);
    drawPanel (g, textFrame, "TEXT", sprak::tr ("-  paus     *  stamning     ~  dra ut     !  hårt     ?  fråga"));
    drawPanel (g, voiceFrame, sprak::tr ("RÖST"), {});
    drawPanel (g, pitchFrame, sprak::tr ("TONHÖJD"), {});
    drawPanel (g, vocoderFrame, "VOCODER", {});
    drawPanel (g, effectFrame, "EFFEKT", {});

    g.setColour (C::muted);
    g.setFont (juce::Font (11.0f, juce::Font::plain));
    // A fixed 152 px below the list frame's top, above the preset list, which `kWidgets` places
    // from 174.
    g.drawText (borvinge::groupInfo (shownGroup), listFrame.getX() + 12, listFrame.getY() + 152,
                listFrame.getWidth() - 24, 16, juce::Justification::centredLeft, true);

    // Small captions above the choice boxes; the "play" box in the header has none.
    g.setFont (juce::Font (8.5f, juce::Font::bold));
    // A caption is 10 px high, ends 1 px above its box and is centred over the box's width; it
    // keeps the muted colour set above.
    const auto caption = [&g] (const juce::Component& box, const juce::String& text)
    {
        g.drawText (text, box.getX(), box.getY() - 11, box.getWidth(), 10, juce::Justification::centred, true);
    };
    // Rows 0 and 1 are outside the loop below. Only the language box gets a caption here; the
    // header's play box gets none.
    if (const auto& lang = choiceBoxes[static_cast<size_t> (borvinge::row::lang)])
        caption (*lang, sprak::tr ("SPRÅK"));
    const auto* defs = borvinge::paramDefs();
    for (int i = 2; i < borvinge::kNumParams; ++i)
        if (const auto& box = choiceBoxes[static_cast<size_t> (i)])
            caption (*box, sprak::tr (defs[i].label));

    // The level meter: label, track, and the held peak from -60 dB to 0 dB.
    const int mx = meterArea.getX(), my = meterArea.getY(), mw = meterArea.getWidth(), mh = meterArea.getHeight();
    const bool limiting = meterReduction > kReductionShown;
    g.setColour (C::muted);
    g.setFont (juce::Font (9.0f, juce::Font::plain));
    // The label takes at most 11 px and the bar at most 7 px below it; the 20-pixel meter area
    // gives exactly 11 + 7.
    const int lh = std::min (11, mh);
    g.drawText (limiting ? sprak::tr ("NIVÅ · VENTIL") : sprak::tr ("NIVÅ"), mx, my, mw, lh,
                juce::Justification::centredLeft, true);
    const int bh = std::min (7, mh - lh);
    g.setColour (C::line);
    g.fillRoundedRectangle ((float) mx, (float) (my + lh), (float) mw, (float) bh, 3.0f);
    // The linear peak becomes dB, floored at -60, then shifted to 0…60. A peak of 0.5 gives -6.02
    // dB, v = 53.98 and f ≈ 0.9. A peak of zero or less gives an empty bar, and a peak above 1 is
    // clamped to a full bar.
    const float v = meterPeak <= 0.0f ? 0.0f : std::max (20.0f * std::log10 (meterPeak), -60.0f) + 60.0f;
    const float f = juce::jlimit (0.0f, 1.0f, v / 60.0f);
    g.setColour (limiting ? C::cold : C::sodium);
    g.fillRoundedRectangle ((float) mx, (float) (my + lh), std::max (0.0f, f * (float) mw), (float) bh, 3.0f);
}

void BorvingePanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    // Compared as unsigned, so a negative row draws nothing either.
    if ((unsigned int) row >= (unsigned int) shownPresets.size())
        return;

    const int preset = shownPresets[row];
    // The current preset is read from the processor's atomic on every repaint of the row.
    const bool current = preset == processor.currentPreset.load();
    const int w = std::max (0, width - 4);
    const int h = std::max (0, height - 2);

    // The current preset gets a strong sodium fill and other even rows a faint one; odd rows get
    // no fill.
    if (current)
        g.setColour (C::sodium.withAlpha ((juce::uint8) 0xe6));
    else if (row % 2 == 0)
        g.setColour (C::raised.withAlpha ((juce::uint8) 0x80));
    if (current || row % 2 == 0)
        g.fillRoundedRectangle (2.0f, 1.0f, (float) w, (float) h, 3.0f);

    const int nw = std::min (28, w);
    g.setColour (current ? C::ground : C::muted);
    g.setFont (juce::Font (10.0f, juce::Font::plain));
    // The number is the position in the shown list, padded to two digits: row 0 shows "01".
    g.drawText (juce::String (row + 1).paddedLeft ('0', 2), 2, 1, nw, h, juce::Justification::centred, true);

    const auto& presets = borvinge::factoryPresets();
    // A preset index outside the factory list draws an empty name rather than reading out of
    // range.
    const auto name = preset >= 0 && preset < (int) presets.size() ? presets[static_cast<size_t> (preset)].name
                                                                   : juce::String();
    g.setColour (current ? C::ground : C::text);
    g.setFont (juce::Font (13.0f, current ? juce::Font::bold : juce::Font::plain));
    g.drawText (name, nw + 2, 1, w - nw, h, juce::Justification::centredLeft, true);
}
