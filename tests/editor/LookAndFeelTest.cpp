/*
 * Checks the palette constants and the BorvingeLnF look-and-feel: the colour ids it registers, the
 * fonts it hands to buttons, menus and combo boxes, and the pixels its drawing methods produce.
 * Drawing tests render into an image through the shared render helper and probe single pixels with
 * EXPECT_PIXEL, whose last argument is a tolerance. Expected hover and press colours come from a
 * local copy of the framework's brightening rule, not from literals. The button and knob tests
 * reuse one component across cases, so a toggle state, range or enabled flag set in one case
 * carries into the next unless it is reset.
 */
#include "EditorTestSupport.h"

#include "editor/BorvingeColours.h"
#include "editor/BorvingeLnF.h"

namespace C = BorvingeColours;

namespace
{
// The framework's brightening rule: each of red, green and blue becomes 255 - (255 - c) / (1 + a).
juce::Colour brightened (juce::Colour c, double a)
{
    // Each channel moves toward 255 by the factor 1 / (1 + a), and the cast truncates: for v = 100
    // and a = 0.15, 255 - 155 / 1.15 = 120.2, which becomes 120.
    auto ch = [a] (juce::uint8 v) { return (juce::uint8) (255.0 - (255.0 - v) / (1.0 + a)); };
    // Alpha passes through unchanged, so only the colour channels brighten.
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}

// Start of the knob sweep at 1.25π radians; with the end at 2.75π the sweep spans 1.5π, and its
// middle, 2π, points straight up.
constexpr float kStart = juce::MathConstants<float>::pi * 1.25f;
constexpr float kEnd = juce::MathConstants<float>::pi * 2.75f;
} // namespace

TEST (BorvingeColours, Values)
{
    // Each constant is compared as a packed ARGB word, so a change in any channel, alpha included,
    // fails here.
    const std::pair<juce::Colour, juce::uint32> table[] = {
        { C::ground, 0xff0c100f }, { C::panel, 0xff131917 }, { C::raised, 0xff1b2320 },
        { C::line, 0xff25302c }, { C::line2, 0xff33403b }, { C::text, 0xffdcefe4 },
        { C::muted, 0xff83968d }, { C::sodium, 0xff6dff95 }, { C::sodiumDk, 0xff3fbf66 },
        { C::cold, 0xffffd23f }, { C::coldDk, 0xffc9a020 }, { C::concrete, 0xff8fb3c9 },
    };
    for (const auto& [colour, argb] : table)
        EXPECT_EQ (colour.getARGB(), argb);
}

TEST (BorvingeLnF, ColourSchemeAndFonts)
{
    BorvingeLnF lnf;
    // Each colour id the look-and-feel must define, paired with the palette entry findColour
    // should return for it.
    const std::pair<int, juce::Colour> table[] = {
        { juce::ResizableWindow::backgroundColourId, C::ground },
        { juce::TextButton::buttonColourId, C::raised },
        { juce::TextButton::buttonOnColourId, C::sodium },
        { juce::TextButton::textColourOffId, C::text },
        { juce::TextButton::textColourOnId, C::ground },
        { juce::ComboBox::backgroundColourId, C::raised },
        { juce::ComboBox::textColourId, C::text },
        { juce::ComboBox::outlineColourId, C::line2 },
        { juce::ComboBox::arrowColourId, C::sodium },
        { juce::PopupMenu::backgroundColourId, C::panel },
        { juce::PopupMenu::textColourId, C::text },
        { juce::PopupMenu::highlightedBackgroundColourId, C::sodium },
        { juce::PopupMenu::highlightedTextColourId, C::ground },
        { juce::PopupMenu::headerTextColourId, C::muted },
        { juce::Slider::rotarySliderFillColourId, C::sodium },
        { juce::Slider::textBoxTextColourId, C::text },
        { juce::Slider::textBoxBackgroundColourId, C::raised },
        { juce::Slider::textBoxOutlineColourId, C::line2 },
        { juce::Label::textColourId, C::text },
        { juce::ListBox::backgroundColourId, C::panel },
        { juce::ScrollBar::thumbColourId, C::line2 },
        { juce::ToggleButton::textColourId, C::text },
        { juce::ToggleButton::tickColourId, C::sodium },
    };
    for (const auto& [id, colour] : table)
        EXPECT_EQ (lnf.findColour (id), colour) << std::hex << id;

    juce::TextButton button;
    // Two heights show that the button font follows button height: 40 pixels gives a 13-point bold
    // font, 20 pixels a 10-point one.
    const auto tall = lnf.getTextButtonFont (button, 40);
    EXPECT_FLOAT_EQ (tall.getHeight(), 13.0f);
    EXPECT_TRUE (tall.isBold());
    EXPECT_FLOAT_EQ (lnf.getTextButtonFont (button, 20).getHeight(), 10.0f);
    EXPECT_FLOAT_EQ (lnf.getPopupMenuFont().getHeight(), 14.0f);
    EXPECT_FALSE (lnf.getPopupMenuFont().isBold());
    juce::ComboBox box;
    EXPECT_FLOAT_EQ (lnf.getComboBoxFont (box).getHeight(), 13.0f);
    EXPECT_TRUE (lnf.getComboBoxFont (box).isBold());
}

TEST (BorvingeLnF, ButtonBodyAndOutline)
{
    BorvingeLnF lnf;
    juce::TextButton button;
    // The button resolves its colours through lnf; it is detached again at the end of the test.
    button.setLookAndFeel (&lnf);
    button.setSize (100, 30);

    // Every case passes raised as the base colour, so the sodium of the on state must come from
    // the look-and-feel itself, not from the caller.
    auto draw = [&] (bool on, bool highlighted, bool down)
    {
        button.setToggleState (on, juce::dontSendNotification);
        return render (100, 30, [&] (juce::Graphics& g) {
            lnf.drawButtonBackground (g, button, C::raised, highlighted, down);
        });
    };

    {
        const auto image = draw (false, false, false);
        // (50, 15) is the centre of the body and (0, 15) its left edge, where the outline is
        // drawn.
        EXPECT_PIXEL (image, 50, 15, C::raised, 0);
        EXPECT_PIXEL (image, 0, 15, C::line2, 0);
    }
    {
        // Hover keeps the body nearly as it is and turns the outline into translucent green.
        const auto image = draw (false, true, false);
        EXPECT_PIXEL (image, 50, 15, brightened (C::raised, 0.06), 1);
        const auto edge = image.getPixelAt (0, 15);
        EXPECT_GT (edge.getGreen(), edge.getRed() + 60);
    }
    {
        const auto image = draw (true, false, false);
        EXPECT_PIXEL (image, 50, 15, C::sodium, 0);
        EXPECT_PIXEL (image, 0, 15, C::sodium, 0);
    }
    // A lit button brightens body and outline by 0.06 when hovered and by 0.15 when pressed;
    // passing ! down keeps hover and press apart in each case.
    for (const auto& [down, amount] : { std::pair { false, 0.06 }, std::pair { true, 0.15 } })
    {
        const auto image = draw (true, ! down, down);
        EXPECT_PIXEL (image, 50, 15, brightened (C::sodium, amount), 1);
        EXPECT_PIXEL (image, 0, 15, brightened (C::sodium, amount), 1);
    }
    button.setLookAndFeel (nullptr);
}

TEST (BorvingeLnF, ComboBoxBodyArrowAndText)
{
    BorvingeLnF lnf;
    juce::ComboBox box;
    box.setSize (120, 26);
    // Drawn unpressed and with the button-area arguments all zero.
    const auto image = render (120, 26, [&] (juce::Graphics& g) { lnf.drawComboBox (g, 120, 26, false, 0, 0, 0, 0, box); });
    EXPECT_PIXEL (image, 60, 13, C::raised, 0);
    EXPECT_PIXEL (image, 0, 13, C::line2, 0);
    EXPECT_PIXEL (image, 106, 12, C::sodium, 0); // the arrow, pointing down
    // Five pixels lower in the same column the body colour shows again.
    EXPECT_PIXEL (image, 106, 17, C::raised, 0);

    juce::Label label;
    lnf.positionComboBoxText (box, label);
    // The text label is inset to 6..102 across a 120-pixel box, which keeps it clear of the arrow
    // at x 106.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (6, 1, 96, 24));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 13.0f);
    EXPECT_TRUE (label.getFont().isBold());
}

TEST (BorvingeLnF, RotaryKnob)
{
    BorvingeLnF lnf;
    juce::Slider slider;
    // The fill colour is set on the slider, not on the look-and-feel, so the arc has to read it
    // from the slider.
    slider.setColour (juce::Slider::rotarySliderFillColourId, C::cold);

    // An 80 x 36 area: a 32-pixel knob centred at (40, 18), arc radius 14.56, line width 2.88.
    auto draw = [&] (double lo, double hi, float pos)
    {
        slider.setRange (lo, hi);
        return render (80, 36, [&] (juce::Graphics& g) { lnf.drawRotarySlider (g, 0, 0, 80, 36, pos, kStart, kEnd, slider); });
    };

    {
        // Half way: the value arc covers the left side, the track alone the right.
        const auto image = draw (0.0, 1.0, 0.5f);
        saveArtefact (image, "lnf-knob-half");
        // A tolerance of 2 allows for antialiasing on the 2.88-pixel arc.
        EXPECT_PIXEL (image, 25, 18, C::cold, 2);
        EXPECT_PIXEL (image, 54, 18, C::line, 2);
        // The pointer colour is a literal, not one of the palette constants.
        EXPECT_PIXEL (image, 40, 12, juce::Colour (0xfff2efe8), 0); // pointer straight up
        EXPECT_PIXEL (image, 40, 24, C::raised, 0);                  // body
        const auto glow = image.getPixelAt (22, 18);                 // glow just outside the arc
        // Only a faint glow is expected: alpha near 0x29, within 3.
        EXPECT_NEAR (glow.getAlpha(), 0x29, 3);
        // Four pixels further out, beyond the glow, the image is still untouched.
        EXPECT_PIXEL (image, 58, 18, juce::Colours::transparentBlack, 0);
    }
    {
        // A range around zero at its centre shows the track only.
        const auto image = draw (-12.0, 12.0, 0.5f);
        EXPECT_PIXEL (image, 25, 18, C::line, 2);
        EXPECT_PIXEL (image, 54, 18, C::line, 2);
        // Without a value arc there is no glow either.
        EXPECT_EQ (image.getPixelAt (22, 18).getAlpha(), 0);
    }
    {
        // At its minimum the arc runs from the top back to the start.
        const auto image = draw (-12.0, 12.0, 0.0f);
        EXPECT_PIXEL (image, 25, 18, C::cold, 2);
        EXPECT_PIXEL (image, 54, 18, C::line, 2);
    }
    {
        // Disabled: muted arc, no glow.
        slider.setEnabled (false);
        const auto image = draw (0.0, 1.0, 0.5f);
        EXPECT_PIXEL (image, 25, 18, C::muted, 2);
        EXPECT_EQ (image.getPixelAt (22, 18).getAlpha(), 0);
        // Re-enabled so that the later size checks draw an enabled knob.
        slider.setEnabled (true);
    }
    // Areas too small for a knob draw nothing harmful.
    for (int size : { 0, 1, 3, 5 })
        render (8, 8, [&] (juce::Graphics& g) { lnf.drawRotarySlider (g, 0, 0, size, size, 0.7f, kStart, kEnd, slider); });
}
