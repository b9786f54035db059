#include "PanelTestSupport.h"

#include "editor/BorvingeColours.h"
#include "presets/Preset.h"

namespace C = BorvingeColours;
using R = juce::Rectangle<int>;

namespace
{
// The whole editor in one language, freshly opened on a new processor (preset 0 current, the
// ROBOT group shown).
class EditorPicture : public ::testing::Test
{
protected:
    std::unique_ptr<BorvingeEditor> open (const char* language)
    {
        settings.store (language);
        return std::make_unique<BorvingeEditor> (processor);
    }

    // The meter area alone, painted with the given held values.
    juce::Image meter (BorvingePanel& panel, float peak, float reduction)
    {
        panel.meterPeak = peak;
        panel.meterReduction = reduction;
        return render (panel).getClippedImage (panel.meterArea);
    }

    PrivateSettings settings;
    BorvingeProcessor processor;
};

const juce::Colour kScanline = over (C::sodium.withAlpha ((juce::uint8) 0x06), C::ground);

// Outline of `text` in `font`, placed at the origin.
juce::Path outlineOf (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

TEST_F (EditorPicture, WholeEditorInEachLanguage)
{
    for (const char* language : { "sv", "en" })
    {
        SCOPED_TRACE (language);
        auto editor = open (language);
        const auto image = render (*editor);
        saveArtefact (image, juce::String ("editor-") + language);

        // Ground and its scanlines every third row, across the whole width.
        EXPECT_PIXEL (image, 5, 0, kScanline, 1);
        EXPECT_PIXEL (image, 5, 1, C::ground, 1);
        EXPECT_PIXEL (image, 1195, 777, kScanline, 1);
        EXPECT_PIXEL (image, 1195, 776, C::ground, 1);
        // Frame body and outline (the list frame, the effect frame).
        EXPECT_PIXEL (image, 20, 100, C::panel, 1);
        EXPECT_PIXEL (image, 282, 660, C::panel, 1);
        EXPECT_PIXEL (image, 16, 300, C::line, 2);
        // Title in sodium, the logo's dot in cold.
        EXPECT_GT (countNear (image, { 46, 10, 232, 38 }, C::sodium, 8), 300);
        EXPECT_PIXEL (image, 26, 29, C::cold, 2);
        // The current preset's row (row 0 of ROBOT) is lit; the odd row under it has no
        // background, the even one after that a faint one.
        EXPECT_PIXEL (image, 204, 258, over (C::sodium.withAlpha ((juce::uint8) 0xe6), C::panel), 2);
        EXPECT_PIXEL (image, 204, 282, C::panel, 1);
        EXPECT_PIXEL (image, 204, 306, over (C::raised.withAlpha ((juce::uint8) 0x80), C::panel), 2);
        // Silent output: an empty meter track.
        EXPECT_PIXEL (image, 900, 56, C::line, 2);
    }
}

TEST_F (EditorPicture, MeterBarFollowsThePeakAndTheLimiter)
{
    auto editor = open ("sv");
    auto& panel = *editor->panel;
    // Within the meter area the bar's row is y 11 to 18; x is a fraction of its 110 pixels.
    struct Case
    {
        float peak, reduction;
        int litUpTo; // last lit x, -1 for none
        juce::Colour bar;
    };
    const Case cases[] = {
        { 1.0f, 0.0f, 109, C::sodium },  { 4.0f, 0.0f, 109, C::sodium },  { 0.1f, 0.0f, 72, C::sodium },
        { 0.001f, 0.0f, -1, C::sodium }, { 0.0f, 0.0f, -1, C::sodium },   { 0.1f, 0.02f, 72, C::sodium },
        { 0.1f, 0.021f, 72, C::cold },   { 1.0f, 0.5f, 109, C::cold },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("peak " + juce::String (c.peak) + " reduction " + juce::String (c.reduction));
        const auto image = meter (panel, c.peak, c.reduction);
        const auto lit = extentNear (image, { 0, 14, 110, 1 }, c.bar, 3);
        if (c.litUpTo < 0)
        {
            EXPECT_EQ (lit.first, -1);
            EXPECT_PIXEL (image, 55, 14, C::line, 2);
        }
        else
        {
            EXPECT_LE (lit.first, 1);
            EXPECT_NEAR (lit.second, c.litUpTo, 1);
        }
    }
}

TEST_F (EditorPicture, MeterLabelNamesTheValveAboveTwoPercent)
{
    for (const char* language : { "sv", "en" })
    {
        SCOPED_TRACE (language);
        auto editor = open (language);
        auto& panel = *editor->panel;
        const R label { 0, 0, 110, 11 };
        const auto plain = extentNear (meter (panel, 0.5f, 0.02f), label, C::muted, 40);
        const auto valve = meter (panel, 0.5f, 0.021f);
        const auto named = extentNear (valve, label, C::muted, 40);
        ASSERT_GE (plain.first, 0);
        EXPECT_GT (named.second, plain.second + 20) << "the longer label";
        EXPECT_TRUE (samePixels (valve, meter (panel, 0.5f, 0.9f)));
    }
}

TEST_F (EditorPicture, PresetFrameCountsSoundsInTheInterfaceLanguage)
{
    const std::pair<const char*, const char*> cases[] = { { "sv", "205 ljud" }, { "en", "205 sounds" } };
    for (const auto& [language, count] : cases)
    {
        SCOPED_TRACE (language);
        const juce::String subtitle (count);
        auto editor = open (language);
        auto& panel = *editor->panel;
        const R band { 28, 80, 226, 16 };
        const auto shown = render (panel).getClippedImage (band);
        const auto expected = render (1200, 780, [&] (juce::Graphics& g)
        {
            drawPanel (g, panel.listFrame, sprak::tr ("SÄNDNINGAR"), subtitle);
        }, C::ground).getClippedImage (band);
        EXPECT_TRUE (samePixels (shown, expected)) << "subtitle \"" << subtitle << "\"";
    }
}

TEST_F (EditorPicture, ListRowsNumberWithinTheGroupAndLightOnlyTheCurrentPreset)
{
    auto editor = open ("sv");
    auto& panel = *editor->panel;
    panel.shownPresets.clearQuick();
    for (int i = 0; i < (int) borvinge::factoryPresets().size(); ++i)
        panel.shownPresets.add (i);
    processor.currentPreset = 3;

    const auto row = [&panel] (int r, juce::Colour background)
    {
        return render (226, 24, [&] (juce::Graphics& g) { panel.paintListBoxItem (r, g, 226, 24, true); }, background);
    };
    const auto number = [] (const juce::String& text, juce::Colour colour, juce::Colour background)
    {
        return render (226, 24, [&] (juce::Graphics& g)
        {
            g.setColour (colour);
            g.setFont (juce::Font (10.0f, juce::Font::plain));
            g.drawText (text, 2, 1, 28, 22, juce::Justification::centred, true);
        }, background).getClippedImage ({ 2, 1, 28, 22 });
    };

    const auto odd = row (1, C::panel);
    EXPECT_PIXEL (odd, 200, 12, C::panel, 0);
    EXPECT_TRUE (samePixels (odd.getClippedImage ({ 2, 1, 28, 22 }), number ("02", C::muted, C::panel)));

    const auto current = row (3, C::panel);
    EXPECT_PIXEL (current, 200, 12, over (C::sodium.withAlpha ((juce::uint8) 0xe6), C::panel), 2);

    const auto hundredth = row (99, C::panel);
    EXPECT_TRUE (samePixels (hundredth.getClippedImage ({ 2, 1, 28, 22 }), number ("100", C::muted, C::panel)));

    // Rows outside the list draw nothing at all.
    for (int r : { -1, 205, 1000 })
        EXPECT_EQ (countNear (row (r, juce::Colours::transparentBlack), { 0, 0, 226, 24 }, juce::Colours::transparentBlack, 0),
                   226 * 24) << "row " << r;
}

TEST_F (EditorPicture, ArrowsAndSwedishLettersHaveRealGlyphs)
{
    auto editor = open ("sv");
    const juce::Font font (13.0f, juce::Font::bold);
    // A character no typeface here draws: whatever stands in for a missing glyph looks like this.
    const auto missing = outlineOf (juce::String::charToString ((juce::juce_wchar) 0xe000), font).getBounds();
    const auto left = outlineOf (u ("◀"), font).getBounds();
    const auto right = outlineOf (u ("▶"), font).getBounds();
    EXPECT_FALSE (left.isEmpty());
    EXPECT_FALSE (right.isEmpty());
    EXPECT_NE (left, missing);
    EXPECT_NE (right, missing);
    for (const char* letter : { "å", "ä", "ö", "Å", "Ä", "Ö" })
    {
        const auto bounds = outlineOf (u (letter), font).getBounds();
        EXPECT_FALSE (bounds.isEmpty()) << letter;
        EXPECT_NE (bounds, missing) << letter;
    }
    // The letters carry their marks: taller than the plain vowel.
    EXPECT_LT (outlineOf (u ("å"), font).getBounds().getY(), outlineOf ("a", font).getBounds().getY());
}
