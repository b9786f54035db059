/*
 * Sets a colour scheme that the framework's default drawing uses, then draws buttons, combo boxes
 * and rotary sliders itself as flat rounded shapes. The colours set in the constructor feed these
 * overrides: drawButtonBackground reads the button-on colour, and drawRotarySlider reads the
 * slider's fill colour. positionComboBoxText and drawComboBox share one layout, so the label stops
 * before the arrow that drawComboBox draws.
 */
#include "editor/BorvingeLnF.h"

#include "editor/BorvingeColours.h"

#include <algorithm>

namespace C = BorvingeColours;

BorvingeLnF::BorvingeLnF()
{
    // Each colour id maps one framework element to a colour from the palette; overrides below read
    // some of them back through findColour.
    setColour (juce::ResizableWindow::backgroundColourId, C::ground);
    setColour (juce::TextButton::buttonColourId, C::raised);
    setColour (juce::TextButton::buttonOnColourId, C::sodium);
    setColour (juce::TextButton::textColourOffId, C::text);
    setColour (juce::TextButton::textColourOnId, C::ground);
    setColour (juce::ComboBox::backgroundColourId, C::raised);
    setColour (juce::ComboBox::textColourId, C::text);
    setColour (juce::ComboBox::outlineColourId, C::line2);
    setColour (juce::ComboBox::arrowColourId, C::sodium);
    setColour (juce::PopupMenu::backgroundColourId, C::panel);
    setColour (juce::PopupMenu::textColourId, C::text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, C::sodium);
    setColour (juce::PopupMenu::highlightedTextColourId, C::ground);
    setColour (juce::PopupMenu::headerTextColourId, C::muted);
    setColour (juce::Slider::rotarySliderFillColourId, C::sodium);
    setColour (juce::Slider::textBoxTextColourId, C::text);
    setColour (juce::Slider::textBoxBackgroundColourId, C::raised);
    setColour (juce::Slider::textBoxOutlineColourId, C::line2);
    setColour (juce::Label::textColourId, C::text);
    setColour (juce::ListBox::backgroundColourId, C::panel);
    setColour (juce::ScrollBar::thumbColourId, C::line2);
    setColour (juce::ToggleButton::textColourId, C::text);
    setColour (juce::ToggleButton::tickColourId, C::sodium);
}

BorvingeLnF::~BorvingeLnF() = default;

void BorvingeLnF::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                        const juce::Colour& backgroundColour,
                                        bool highlighted, bool down)
{
    // A toggled-on button fills with buttonOnColourId instead of the background colour it was
    // given.
    const bool on = button.getToggleState();
    const auto base = on ? button.findColour (juce::TextButton::buttonOnColourId) : backgroundColour;
    // Pressing wins over hovering: down brightens by 0.15, hover only by 0.06.
    const auto fill = down ? base.brighter (0.15f) : highlighted ? base.brighter (0.06f) : base;

    // The half-pixel inset and one-pixel shrink keep the 1 px outline inside the bounds, and
    // std::max stops a zero-sized button from giving a negative size.
    const juce::Rectangle<float> r (0.5f, 0.5f,
                                    (float) std::max (button.getWidth() - 1, 0),
                                    (float) std::max (button.getHeight() - 1, 0));
    g.setColour (fill);
    g.fillRoundedRectangle (r, 4.0f);

    // A toggled-on button's outline matches its fill, so it shows no border; hover uses the accent
    // at alpha 0x99, otherwise line2.
    const auto outline = on ? fill : highlighted ? C::sodium.withAlpha ((juce::uint8) 0x99) : C::line2;
    g.setColour (outline);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);
}

juce::Font BorvingeLnF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Half the button's height, capped at 13: a 20 px button gets 10, a 30 px button gets 13.
    return juce::Font (std::min ((float) buttonHeight * 0.5f, 13.0f), juce::Font::bold);
}

juce::Font BorvingeLnF::getPopupMenuFont()
{
    return juce::Font (14.0f, juce::Font::plain);
}

// The button-down state and the button area are ignored: the box always looks the same apart from
// focus, and the arrow has a fixed place.
void BorvingeLnF::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                int, int, int, int, juce::ComboBox& box)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) std::max (width - 1, 0),
                                    (float) std::max (height - 1, 0));
    g.setColour (C::raised);
    g.fillRoundedRectangle (r, 4.0f);
    // Focus on the box or any of its children turns the outline to the accent colour.
    g.setColour (box.hasKeyboardFocus (true) ? C::sodium : C::line2);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    const float w = (float) width;
    const float midY = (float) height / 2.0f;
    juce::Path arrow;
    // A downward triangle 8 px wide and 5 px tall, spanning 18 to 10 px from the right edge.
    arrow.addTriangle (w - 18.0f, midY - 2.0f, w - 10.0f, midY - 2.0f, w - 14.0f, midY + 3.0f);
    g.setColour (C::sodium);
    g.fillPath (arrow);
}

juce::Font BorvingeLnF::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (13.0f, juce::Font::bold);
}

void BorvingeLnF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label stops 24 px from the right, which keeps it clear of the arrow drawn at w - 18 to w
    // - 10.
    label.setBounds (6, 1, box.getWidth() - 24, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void BorvingeLnF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPos, float startAngle, float endAngle,
                                    juce::Slider& slider)
{
    // A 2 px margin on each side; the knob is the largest square that fits, centred in the
    // remaining area.
    const float bw = (float) std::max (width - 4, 0);
    const float bh = (float) std::max (height - 4, 0);
    const float s = std::min (bw, bh);
    const float left = (float) x + 2.0f + bw / 2.0f - s / 2.0f;
    const float top = (float) y + 2.0f + bh / 2.0f - s / 2.0f;

    // The track width is 9% of the square but at least 2.5 px: s = 60 gives lw = 5.4 and r = 27.3.
    const float lw = std::max (s * 0.09f, 2.5f);
    // Taking the line width off the radius keeps the whole stroke inside the square.
    const float r = std::max (s - lw, 0.0f) / 2.0f;
    const float cx = left + lw / 2.0f + r;
    const float cy = top + lw / 2.0f + r;
    const auto fillColour = slider.findColour (juce::Slider::rotarySliderFillColourId);

    juce::Path track;
    // The full track from startAngle to endAngle, drawn under the value arc.
    track.addCentredArc (cx, cy, r, r, 0.0f, startAngle, endAngle, true);
    g.setColour (C::line);
    g.strokePath (track, juce::PathStrokeType (lw, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    // The angle varies linearly with sliderPos from 0 to 1.
    const float valueAngle = startAngle + sliderPos * (endAngle - startAngle);
    const auto range = slider.getRange();
    // A range around zero shows its arc from the middle, so a centred value shows none.
    const float arcOrigin = (range.getStart() < 0.0 && range.getEnd() > 0.0)
                                ? (startAngle + endAngle) / 2.0f
                                : startAngle;
    // Ordering the ends lets a value below the middle of a bipolar range draw from itself up to
    // the middle.
    const float from = std::min (arcOrigin, valueAngle);
    const float to = std::max (arcOrigin, valueAngle);

    // A zero-length arc is skipped; this happens at the minimum of a one-sided range and at the
    // centre of a bipolar range.
    if (to > from)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, r, r, 0.0f, from, to, true);
        const bool enabled = slider.isEnabled();
        // When enabled, a wider glow (2.4 times the line width, alpha 0x29) is drawn under the
        // arc; a disabled slider draws only a muted arc.
        if (enabled)
        {
            g.setColour (fillColour.withAlpha ((juce::uint8) 0x29));
            g.strokePath (arc, juce::PathStrokeType (lw * 2.4f, juce::PathStrokeType::curved,
                                                     juce::PathStrokeType::rounded));
        }
        g.setColour (enabled ? fillColour : C::muted);
        g.strokePath (arc, juce::PathStrokeType (lw, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    // The knob body sits 1.7 line widths inside the square: s = 60 and lw = 5.4 give gap = 9.18
    // and d = 41.64.
    const float gap = lw * 1.7f;
    const float d = std::max (s - 2.0f * gap, 0.0f);
    const juce::Rectangle<float> body (left + gap, top + gap, d, d);
    g.setColour (C::raised);
    g.fillEllipse (body);
    g.setColour (C::line2);
    g.drawEllipse (body, 1.0f);

    juce::Path pointer;
    // The pointer is built around the origin, pointing up from 3 px inside the body's top edge and
    // 32% of its diameter long, then rotated by the value angle and moved to the body's centre.
    pointer.addRoundedRectangle (-1.5f, 3.0f - d / 2.0f, 3.0f, d * 0.32f, 1.5f);
    pointer.applyTransform (juce::AffineTransform::rotation (valueAngle)
                                .translated (body.getCentreX(), body.getCentreY()));
    g.setColour (juce::Colour (0xfff2efe8));
    g.fillPath (pointer);
}
