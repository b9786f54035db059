/*
 * Draws the maker's card as a centred 680 by 540 panel over a dimmed backdrop, with a striped top
 * edge, four heading lines, a word-wrapped story and a footer. The constructor leaves the
 * component hidden, and any click hides it again. Every string passes through sprak::tr at paint
 * time, so the card follows the interface language on its next paint. The story is assembled from
 * storyRuns() in order: narrative runs in the plain font and text colour, name runs in bold
 * sodium.
 */
#include "editor/AboutOverlay.h"

#include "editor/BorvingeColours.h"
#include "language/Sprak.h"

namespace C = BorvingeColours;

namespace
{
// The card's text column: 44 + 592 + 44 = 680, so the inset is the same on both sides of the card.
constexpr int kCardWidth = 680;
constexpr int kCardHeight = 540;
constexpr int kTextInset = 44;
constexpr int kTextWidth = 592;
} // namespace

AboutOverlay::AboutOverlay (const juce::String& t, const juce::String& s) : title (t), subtitle (s)
{
    // The component starts hidden and stays so until its owner calls setVisible(true).
    setVisible (false);
}

AboutOverlay::~AboutOverlay() = default;

const std::array<AboutOverlay::StoryRun, 9>& AboutOverlay::storyRuns()
{
    // The narrative runs carry the blanks and breaks that join them to the names; the
    // translation table holds them without, and the lookup keeps them around the English text.
    static const std::array<StoryRun, 9> runs { {
        { "I mitten av nittiotalet låg en technoklubb i ett gammalt båtvarv vid kajen, i en hall av korrugerad plåt som skallrade så fort basen kom igång. Den hette ", false },
        { "Skrovet", true },
        { ".\n\nDär lärde jag mig hur techno ska kännas: basen som får plåten att skallra, golvet som svettas och rytmen som släpar och snubblar men ändå landar på ettan.\n\nVåra maskiner hör till en familj som heter ", false },
        { "VALSVERKSTAN", true },
        { " efter varvets gamla valsverk, och var och en döps efter ett verktyg eller ett ljud från varvet. Den här heter ", false },
        { "BORVINGE", true },
        { " – i min bild av varvet förmannen på kajen, den som ropar genom bullret: skriv ett ord, så ropar maskinen ut det i takt.\n\n", false },
        { "Trummelvex AUDIO", true },
        { " står för trumman som växlar: en rytm som byter skepnad men aldrig tappar takten.", false },
    } };
    // A function-local static, so the table is built once on first use and shared by every
    // overlay.
    return runs;
}

void AboutOverlay::mouseDown (const juce::MouseEvent&)
{
    // A click anywhere on the overlay hides it, including on the card itself.
    setVisible (false);
}

void AboutOverlay::paint (juce::Graphics& g)
{
    // A backdrop at alpha 0xe6 out of 0xff keeps the panel underneath faintly visible around the
    // card.
    g.fillAll (C::ground.withAlpha ((juce::uint8) 0xe6));

    // Whole-number origin; a negative one cuts the card off on both sides.
    const int x0 = (getWidth() - kCardWidth) / 2;
    // Integer division keeps the card on whole pixels: a 1200 by 780 window gives x0 = 260 and y0
    // = 120.
    const int y0 = (getHeight() - kCardHeight) / 2;
    const float X = (float) x0;
    const float Y = (float) y0;

    g.setColour (C::panel);
    g.fillRoundedRectangle (X, Y, (float) kCardWidth, (float) kCardHeight, 8.0f);
    g.setColour (C::sodium);
    // The outline is inset half a pixel and made one pixel smaller than the card (679 by 539), so
    // its stroke stays on pixel centres inside the filled card.
    g.drawRoundedRectangle (X + 0.5f, Y + 0.5f, 679.0f, 539.0f, 8.0f, 1.2f);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        // The clip limits the stripes to a 10-pixel band across the card's top, one pixel in from
        // each side, and the saved state removes that clip again at the end of the block.
        g.reduceClipRegion (x0 + 1, y0, 678, 10);
        juce::Path stripes;
        // Each slanted band is 10 px wide and repeats every 20 px. Starting 19 px left of the card
        // lets the first band enter the clip from the edge, and the clip trims whatever overhangs
        // either side.
        for (float s = X - 19.0f; s < X + 679.0f; s += 20.0f)
        {
            stripes.startNewSubPath (s, Y + 10.0f);
            stripes.lineTo (s + 10.0f, Y);
            stripes.lineTo (s + 20.0f, Y);
            stripes.lineTo (s + 10.0f, Y + 10.0f);
            stripes.closeSubPath();
        }
        g.setColour (C::sodium);
        g.fillPath (stripes);
    }

    const int textX = x0 + kTextInset;
    // Each heading line is translated, drawn left-aligned inside the text column at its own top
    // offset, and ended with an ellipsis if it is too long for the column.
    auto line = [&] (const char* text, int top, int height, juce::Colour colour, const juce::Font& font)
    {
        g.setColour (colour);
        g.setFont (font);
        g.drawText (sprak::tr (text), textX, y0 + top, kTextWidth, height, juce::Justification::centredLeft, true);
    };
    line ("TRUMMELVEX AUDIO PRESENTS", 36, 16, C::cold, juce::Font (11.0f, juce::Font::bold));
    line ("VALSVERKSTAN", 52, 48, C::sodium, juce::Font (46.0f, juce::Font::bold).withHorizontalScale (0.8f));
    line ("TRUMMELVEX AUDIO", 100, 16, C::muted, juce::Font (10.5f, juce::Font::plain));
    line ("Byggt i ett båtvarv.", 138, 30, C::text, juce::Font (24.0f, juce::Font::bold));

    juce::AttributedString story;
    story.setLineSpacing (5.0f);
    story.setWordWrap (juce::AttributedString::byWord);
    story.setJustification (juce::Justification::left);
    const juce::Font narrativeFont (14.5f, juce::Font::plain);
    const juce::Font nameFont (14.5f, juce::Font::bold);
    for (const auto& run : storyRuns())
        story.append (sprak::tr (run.text), run.isName ? nameFont : narrativeFont, run.isName ? C::sodium : C::text);

    juce::TextLayout layout;
    // The layout wraps to the column width, and its own height sets the height of the drawn area.
    layout.createLayout (story, (float) kTextWidth);
    // The story starts at 178 px, below the last heading, which occupies 138 to 168.
    layout.draw (g, juce::Rectangle<float> ((float) textX, Y + 178.0f, (float) kTextWidth, layout.getHeight()));

    g.setColour (C::muted);
    g.setFont (juce::Font (10.5f, juce::Font::plain));
    // The footer band spans 502 to 520, leaving 20 px above the card's bottom edge at 540.
    const juce::Rectangle<int> footer (textX, y0 + 502, kTextWidth, 18);
    // Two drawText calls share one rectangle: the title and subtitle are aligned left, and the
    // closing hint is aligned right.
    g.drawText (title + sprak::tr ("  ·  ") + subtitle, footer, juce::Justification::centredLeft, true);
    g.drawText (sprak::tr ("Klicka för att stänga"), footer, juce::Justification::centredRight, true);
}
