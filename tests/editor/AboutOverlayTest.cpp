#include "EditorTestSupport.h"

#include "editor/AboutOverlay.h"
#include "editor/BorvingeColours.h"

namespace C = BorvingeColours;

namespace
{
juce::Image paintOverlay (int w, int h, bool english, const char* artefact)
{
    const LanguageScope scope (true, english);
    AboutOverlay overlay ("BORVINGE", sprak::tr ("Röstmaskin: text, vocoder, talkbox och autotune") + u (" · v0.2"));
    overlay.setSize (w, h);
    overlay.setVisible (true);
    // A white page underneath shows the dimming.
    auto image = render (overlay, juce::Colours::white);
    if (artefact != nullptr)
        saveArtefact (image, artefact);
    return image;
}

bool isOuterSpace (juce::juce_wchar c) { return c == ' ' || c == '\n'; }
} // namespace

TEST (AboutOverlay, HiddenUntilShown)
{
    AboutOverlay overlay ("BORVINGE", "sub");
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.title, "BORVINGE");
    EXPECT_EQ (overlay.subtitle, "sub");
}

TEST (AboutOverlay, CardOnTheFullPanel)
{
    const auto image = paintOverlay (1200, 780, false, "about-sv");
    // Dimmed page around the card; the card spans x 260..940, y 120..660.
    EXPECT_PIXEL (image, 100, 400, over (C::ground.withAlpha ((juce::uint8) 0xe6), juce::Colours::white), 2);
    EXPECT_PIXEL (image, 258, 400, over (C::ground.withAlpha ((juce::uint8) 0xe6), juce::Colours::white), 2);
    EXPECT_PIXEL (image, 260, 400, C::sodium, 2);
    EXPECT_PIXEL (image, 939, 400, C::sodium, 2);
    EXPECT_PIXEL (image, 270, 400, C::panel, 0);
    EXPECT_PIXEL (image, 600, 140, C::panel, 0);
    // Striped top band: at y 125 the stripes cover x 266..276, 286..296, ... and leave the gaps.
    EXPECT_PIXEL (image, 270, 125, C::sodium, 0);
    EXPECT_PIXEL (image, 290, 125, C::sodium, 0);
    EXPECT_PIXEL (image, 280, 125, C::panel, 0);
    EXPECT_PIXEL (image, 263, 125, C::panel, 0);

    // The text column starts at x 304.
    const auto topLine = extentNear (image, { 260, 156, 680, 16 }, C::cold, 40);
    EXPECT_GE (topLine.first, 304);
    EXPECT_LE (topLine.first, 306);
    const auto title = extentNear (image, { 262, 172, 676, 48 }, C::sodium, 40);
    EXPECT_GE (title.first, 304);
    EXPECT_LE (title.first, 308);
    EXPECT_GT (countNear (image, { 304, 220, 592, 16 }, C::muted, 40), 0);
    EXPECT_GT (countNear (image, { 304, 258, 592, 30 }, C::text, 40), 0);

    // The story: narrative text and the green names, wrapped inside 592 pixels and ending above
    // the footer.
    const juce::Rectangle<int> storyArea (300, 298, 640, 322);
    EXPECT_GT (countNear (image, storyArea, C::text, 40), 0);
    EXPECT_GT (countNear (image, storyArea, C::sodium, 40), 0);
    const auto storyText = extentNear (image, storyArea, C::text, 60);
    EXPECT_GE (storyText.first, 304);
    EXPECT_LE (storyText.second, 896);
    EXPECT_EQ (countNear (image, { 300, 600, 640, 22 }, C::text, 60), 0);

    // Footer: product line on the left, close hint on the right edge of the column.
    const auto footer = extentNear (image, { 300, 622, 640, 18 }, C::muted, 40);
    EXPECT_LE (footer.first, 306);
    EXPECT_GE (footer.second, 890);
    EXPECT_LE (footer.second, 896);
}

TEST (AboutOverlay, EnglishCard)
{
    const auto swedish = paintOverlay (1200, 780, false, nullptr);
    const auto english = paintOverlay (1200, 780, true, "about-en");
    // "Click to close" is shorter than "Klicka för att stänga": the right-aligned hint starts later.
    auto hintStart = [] (const juce::Image& image)
    {
        for (int x = 896; x > 600; --x)
        {
            bool any = false;
            for (int gapEnd = x; gapEnd > x - 8 && ! any; --gapEnd)
                any = countNear (image, { gapEnd, 622, 1, 18 }, C::muted, 60) > 0;
            if (! any)
                return x;
        }
        return 600;
    };
    EXPECT_GT (hintStart (english), hintStart (swedish) + 20);
    // The story still ends above the footer.
    EXPECT_EQ (countNear (english, { 300, 600, 640, 22 }, C::text, 60), 0);
}

TEST (AboutOverlay, StoryRunsTranslateAndKeepTheirJoins)
{
    const auto& runs = AboutOverlay::storyRuns();
    int names = 0;
    for (const auto& run : runs)
        names += run.isName ? 1 : 0;
    EXPECT_EQ (names, 4);
    EXPECT_EQ (u (runs[3].text), "VALSVERKSTAN");
    EXPECT_EQ (u (runs[5].text), "BORVINGE");
    EXPECT_EQ (u (runs[7].text), "Trummelvex AUDIO");

    const LanguageScope scope (true, true);
    for (size_t i = 0; i < runs.size(); ++i)
    {
        const auto sv = u (runs[i].text);
        const auto en = sprak::tr (sv);
        if (runs[i].isName)
        {
            EXPECT_EQ (en, sv);
            continue;
        }
        EXPECT_NE (en, sv) << "run " << i + 1 << " has no English row";
        int svLead = 0, enLead = 0;
        while (isOuterSpace (sv[svLead])) ++svLead;
        while (isOuterSpace (en[enLead])) ++enLead;
        EXPECT_EQ (sv.substring (0, svLead), en.substring (0, enLead)) << "run " << i + 1;
        int svTrail = sv.length(), enTrail = en.length();
        while (svTrail > 0 && isOuterSpace (sv[svTrail - 1])) --svTrail;
        while (enTrail > 0 && isOuterSpace (en[enTrail - 1])) --enTrail;
        EXPECT_EQ (sv.substring (svTrail), en.substring (enTrail)) << "run " << i + 1;
    }
    // The roles' joins: a blank before each name, the full stop and paragraph break after the club.
    EXPECT_TRUE (u (runs[0].text).endsWithChar (' '));
    EXPECT_TRUE (u (runs[2].text).startsWith (".\n\n"));
    EXPECT_TRUE (u (runs[4].text).startsWithChar (' ') && u (runs[4].text).endsWithChar (' '));
    EXPECT_TRUE (u (runs[6].text).startsWithChar (' ') && u (runs[6].text).endsWith ("\n\n"));
    EXPECT_TRUE (u (runs[8].text).startsWithChar (' '));
    EXPECT_EQ (sprak::tr ("Byggt i ett båtvarv."), "Built in a boatyard.");
    EXPECT_EQ (sprak::tr ("Klicka för att stänga"), "Click to close");
}

TEST (AboutOverlay, NarrowOverlayCutsTheCardOff)
{
    const auto image = paintOverlay (600, 400, false, "about-narrow");
    // Origin (-40, -70): the card covers the whole picture, its outline is outside.
    EXPECT_PIXEL (image, 0, 200, C::panel, 1);
    EXPECT_PIXEL (image, 599, 200, C::panel, 1);
    paintOverlay (0, 0, true, nullptr);
    paintOverlay (1, 1, false, nullptr);
}
