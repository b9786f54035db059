/*
 * Tests the editor's Knob, DiceButton and Knapp widgets: their construction defaults, their
 * layout, and pixel checks on images rendered from their paint code. The two button classes are
 * wrapped in small subclasses that make the protected `clicked` and `paintButton` callable.
 * `paintButtonState` then draws one button state into an image on a chosen background.
 * `LanguageScope` fixes the loaded and English flags for one block, so that captions and tooltips
 * can be checked in each language. Several tests also save their images with `saveArtefact` so a
 * person can look at them.
 */
#include "EditorTestSupport.h"

#include "editor/BorvingeColours.h"
#include "editor/BorvingeLnF.h"
#include "editor/DiceButton.h"
#include "editor/Knapp.h"
#include "editor/Knob.h"

#include <set>

namespace C = BorvingeColours;

namespace
{
// Makes DiceButton's `clicked` and `paintButton` public so the tests can roll and draw the die
// directly. With no tooltip given, the die shows its own language-dependent tooltip, as checked in
// ConstructionAndTooltip.
struct TestDice : DiceButton
{
    explicit TestDice (const juce::String& tooltip = {}) : DiceButton (tooltip) {}
    using DiceButton::clicked;
    using DiceButton::paintButton;
};

// Builds a Knapp named "SV | EN" (checked in ActiveHalfFollowsTheLanguage) and exposes its
// `paintButton`.
struct TestKnapp : sprak::Knapp
{
    TestKnapp() : sprak::Knapp ("SV | EN") {}
    using sprak::Knapp::paintButton;
};

// The dynamic_cast picks which exposed `paintButton` to call. Any other button class paints
// nothing, so the image holds only the background. The default transparent background lets a test
// read alpha 0 as "not painted".
juce::Image paintButtonState (juce::Button& b, bool highlighted, bool down, juce::Colour background = juce::Colours::transparentBlack)
{
    return render (b.getWidth(), b.getHeight(), [&] (juce::Graphics& g) {
        if (auto* dice = dynamic_cast<TestDice*> (&b))
            dice->paintButton (g, highlighted, down);
        else if (auto* knapp = dynamic_cast<TestKnapp*> (&b))
            knapp->paintButton (g, highlighted, down);
    }, background);
}
} // namespace

// The rotary sweep runs from 1.25 pi to 2.75 pi, 270 degrees in all, and stops at both ends. There
// is no text box, and no parameter attachment exists until one is made.
TEST (Knob, Construction)
{
    Knob knob;
    EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    const auto rotary = knob.slider.getRotaryParameters();
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.25f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.75f);
    EXPECT_TRUE (rotary.stopAtEnd);
    EXPECT_FALSE (knob.slider.isDoubleClickReturnEnabled());
    EXPECT_EQ (knob.slider.getParentComponent(), &knob);
    EXPECT_TRUE (knob.slider.isVisible());
    EXPECT_EQ (knob.attachment, nullptr);
}

// The slider keeps the full width and gives up a bottom strip of 26 pixels with a caption or 13
// without: 62 - 26 = 36 and 62 - 13 = 49. When the strip is taller than the knob, the slider
// height clamps to 0 instead of going negative.
TEST (Knob, SliderAreaLeavesTheStrip)
{
    struct Case { const char* label; int w, h; juce::Rectangle<int> slider; } cases[] = {
        { "STEG", 80, 62, { 0, 0, 80, 36 } },
        { "", 80, 62, { 0, 0, 80, 49 } },
        { "STEG", 80, 20, { 0, 0, 80, 0 } },
        { "", 60, 10, { 0, 0, 60, 0 } },
    };
    for (const auto& c : cases)
    {
        Knob knob;
        knob.label = u (c.label);
        knob.setSize (c.w, c.h);
        EXPECT_EQ (knob.slider.getBounds(), c.slider) << c.label << " " << c.w << "x" << c.h;
    }
}

TEST (Knob, PaintsKnobCaptionAndValue)
{
    BorvingeLnF lnf;
    // Each call paints one 80 x 62 knob at value 0.5, shown as "0.50", onto the panel colour under
    // the given language. The look-and-feel is detached again before the knob is destroyed.
    auto paintKnob = [&lnf] (const char* caption, bool english, const char* artefact)
    {
        const LanguageScope scope (true, english);
        Knob knob;
        knob.setLookAndFeel (&lnf);
        knob.label = u (caption);
        knob.slider.setRange (0.0, 1.0);
        knob.slider.setValue (0.5, juce::dontSendNotification);
        knob.slider.textFromValueFunction = [] (double v) { return juce::String (v, 2); };
        knob.slider.setColour (juce::Slider::rotarySliderFillColourId, C::cold);
        knob.setSize (80, 62);
        auto image = render (knob, C::panel);
        if (artefact != nullptr)
            saveArtefact (image, artefact);
        knob.setLookAndFeel (nullptr);
        return image;
    };

    const auto swedish = paintKnob ("STEG", false, "knob-sv");
    // The slider area is the same 80 x 36 knob the look-and-feel draws.
    EXPECT_PIXEL (swedish, 25, 18, C::cold, 2);
    EXPECT_PIXEL (swedish, 40, 12, juce::Colour (0xfff2efe8), 0);
    // Caption in muted in y 36..48, value in text colour in y 48..62, both centred.
    const auto caption = extentNear (swedish, { 0, 36, 80, 12 }, C::muted, 24);
    const auto value = extentNear (swedish, { 0, 48, 80, 14 }, C::text, 24);
    ASSERT_GE (caption.first, 0);
    ASSERT_GE (value.first, 0);
    EXPECT_NEAR ((caption.first + caption.second) / 2.0, 40.0, 2.0);
    EXPECT_NEAR ((value.first + value.second) / 2.0, 40.0, 2.0);
    // No pixel in the caption band is in the text colour, so the caption is drawn only in the
    // muted colour.
    EXPECT_EQ (countNear (swedish, { 0, 36, 80, 12 }, C::text, 24), 0);

    // In English the caption is translated when drawn: "STEPS" is wider than "STEG".
    const auto english = paintKnob ("STEG", true, "knob-en");
    const auto captionEn = extentNear (english, { 0, 36, 80, 12 }, C::muted, 24);
    // The English caption must be more than 3 pixels wider, which shows the caption was translated
    // at paint time while `label` still holds "STEG".
    EXPECT_GT (captionEn.second - captionEn.first, caption.second - caption.first + 3);

    // Without a caption the value takes the last 13 pixels.
    const auto bare = paintKnob ("", false, nullptr);
    EXPECT_GT (countNear (bare, { 0, 49, 80, 13 }, C::text, 24), 0);
    EXPECT_EQ (countNear (bare, { 0, 36, 80, 13 }, C::text, 24), 0);
}

TEST (DiceButton, ConstructionAndTooltip)
{
    {
        const LanguageScope scope (false, true);
        TestDice dice;
        EXPECT_EQ (dice.getName(), "dice");
        EXPECT_EQ (dice.getButtonText(), "dice");
        // The language is not loaded here, so the Swedish tooltip is used even though the English
        // flag is set.
        EXPECT_EQ (dice.getTooltip(), "Slumpa");
        EXPECT_EQ (dice.colour, C::sodium);
        EXPECT_TRUE (dice.getMouseCursor() == juce::MouseCursor::PointingHandCursor);
        EXPECT_GE (dice.face, 1);
        EXPECT_LE (dice.face, 6);
    }
    {
        const LanguageScope scope (true, true);
        EXPECT_EQ (TestDice().getTooltip(), "Randomize");
        EXPECT_EQ (TestDice ("Slumpa RYTM").getTooltip(), "Slumpa RYTM"); // the caller translates its own
    }
}

TEST (DiceButton, EveryClickShowsAnotherFace)
{
    TestDice dice;
    std::set<std::pair<int, int>> steps;
    std::set<int> starts;
    for (int i = 0; i < 20; ++i)
        starts.insert (TestDice().face);
    EXPECT_GE (starts.size(), 2u);

    for (int i = 0; i < 3000; ++i)
    {
        const int before = dice.face;
        dice.clicked();
        ASSERT_GE (dice.face, 1);
        ASSERT_LE (dice.face, 6);
        ASSERT_NE (dice.face, before);
        steps.insert ({ before, dice.face });
    }
    // Six faces, each able to go to any of the five others, give 6 x 5 = 30 ordered pairs. 3000
    // clicks make it very likely that every one appears.
    EXPECT_EQ (steps.size(), 30u); // from each face, each of the five others
}

TEST (DiceButton, DrawsTheFace)
{
    TestDice dice;
    dice.setSize (44, 44);

    // 44 x 44: s = 42 from (1, 1); pips of diameter 7.14 at 0.28, 0.5 and 0.72 of the side.
    dice.face = 1;
    // Face 1 has only the centre pip. At (12, 12) there is just the translucent fill (alpha 0x29);
    // the outline is at x = 1, and x = 0 stays transparent.
    auto image = paintButtonState (dice, false, false);
    EXPECT_PIXEL (image, 22, 22, C::sodium, 0);
    EXPECT_PIXEL (image, 12, 12, C::sodium.withAlpha ((juce::uint8) 0x29), 8);
    EXPECT_PIXEL (image, 1, 22, C::sodium, 0); // outline
    EXPECT_EQ (image.getPixelAt (0, 22).getAlpha(), 0);

    dice.face = 4;
    image = paintButtonState (dice, false, false);
    EXPECT_PIXEL (image, 22, 22, C::sodium.withAlpha ((juce::uint8) 0x29), 8);
    // The corner pips sit at 1 + 0.28 x 42 = 12.76 and 1 + 0.72 x 42 = 31.24, which is why pixels
    // 12 and 31 are tested.
    for (auto [x, y] : { std::pair { 12, 12 }, { 31, 12 }, { 12, 31 }, { 31, 31 } })
        EXPECT_PIXEL (image, x, y, C::sodium, 0);

    dice.face = 6;
    image = paintButtonState (dice, false, false);
    EXPECT_PIXEL (image, 12, 22, C::sodium, 0);
    EXPECT_PIXEL (image, 31, 22, C::sodium, 0);
    saveArtefact (image, "dice-6");

    // Hover: brighter colour, stronger fill.
    dice.face = 1;
    image = paintButtonState (dice, true, false);
    const auto bright = C::sodium.brighter (0.25f);
    EXPECT_PIXEL (image, 22, 22, bright, 1);
    EXPECT_PIXEL (image, 12, 12, bright.withAlpha ((juce::uint8) 0x47), 8);

    // Held down: two pixels smaller and one pixel to the right and down.
    image = paintButtonState (dice, false, true);
    EXPECT_EQ (image.getPixelAt (1, 22).getAlpha(), 0);
    EXPECT_PIXEL (image, 2, 22, C::sodium, 0);

    // Another colour.
    dice.colour = C::concrete;
    image = paintButtonState (dice, false, false);
    EXPECT_PIXEL (image, 22, 22, C::concrete, 0);

    // A small die.
    dice.setSize (20, 20);
    dice.colour = C::cold;
    image = paintButtonState (dice, false, false);
    EXPECT_PIXEL (image, 10, 10, C::cold, 0);
    // A 1 x 1 die, hovered and held down, is painted only to show that such a tiny size is drawn
    // without failing. Nothing about the result is checked.
    dice.setSize (1, 1);
    paintButtonState (dice, true, true);

    // Faces 1..6 side by side, for a person to look at.
    juce::Image strip (juce::Image::ARGB, 6 * 48, 48, true);
    {
        juce::Graphics g (strip);
        g.fillAll (C::panel);
        dice.setSize (44, 44);
        dice.colour = C::sodium;
        for (int f = 1; f <= 6; ++f)
        {
            dice.face = f;
            // Face 6 is drawn hovered. Each cell is 48 pixels wide, and the 44 pixel die sits 2
            // pixels in from the cell's edge.
            g.drawImageAt (paintButtonState (dice, f == 6, false), (f - 1) * 48 + 2, 2);
        }
    }
    saveArtefact (strip, "dice-faces");
}

TEST (Knapp, ActiveHalfFollowsTheLanguage)
{
    TestKnapp button;
    button.setSize (38, 14);
    EXPECT_EQ (button.getName(), "SV | EN");
    EXPECT_EQ (button.accent, juce::Colour (0xffff8a1f));
    EXPECT_EQ (button.dim, juce::Colour (0xff8b8e91));
    EXPECT_EQ (button.frame, juce::Colour (0xff34383b));

    // These are the two halves inside the one-pixel frame: x 1..18 is the Swedish half and x
    // 19..36 the English one.
    const juce::Rectangle<int> left (1, 1, 18, 12), right (19, 1, 18, 12);
    auto accentIn = [&] (const juce::Image& image, juce::Rectangle<int> half) { return countNear (image, half, button.accent, 60); };

    // The English half is active only when the language is both loaded and English. An unloaded
    // language leaves the Swedish half lit.
    struct Case { bool loaded, english, englishActive; const char* artefact; } cases[] = {
        { false, true, false, "language-button-unset" },
        { true, false, false, "language-button-sv" },
        { true, true, true, "language-button-en" },
    };
    for (const auto& c : cases)
    {
        const LanguageScope scope (c.loaded, c.english);
        const auto image = paintButtonState (button, false, false, C::ground);
        saveArtefact (image, c.artefact);
        EXPECT_PIXEL (image, 0, 7, button.frame, 0);
        EXPECT_EQ (accentIn (image, left) > 0, ! c.englishActive) << c.artefact;
        EXPECT_EQ (accentIn (image, right) > 0, c.englishActive) << c.artefact;
        // The inactive half still shows its label in the dim colour.
        EXPECT_GT (countNear (image, c.englishActive ? left : right, button.dim, 40), 0) << c.artefact;
    }

    const auto hovered = paintButtonState (button, true, false, C::ground);
    // On hover, the frame pixel is the accent at alpha 0xb2, composited over the ground colour.
    EXPECT_PIXEL (hovered, 0, 7, over (button.accent.withAlpha ((juce::uint8) 0xb2), C::ground), 2);
}
