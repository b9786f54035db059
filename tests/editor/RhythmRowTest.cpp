/*
 * Checks how the rhythm row paints a phrase by writing the phrase record and its labels straight
 * into the processor, rendering the row into an image and testing pixel colours at positions
 * computed from the same width rule that `natural` repeats. Each test calls `setPhrase` (or fills
 * the record itself) before `paint`, on an 882 by 36 row. `engine.currentSyllable` picks the lit
 * cell, and tests that change it put it back to -1. The last test follows `pollRepaint` as the
 * syllable and the text version change.
 */
#include "EditorTestSupport.h"

#include "editor/BorvingeColours.h"
#include "editor/RhythmRow.h"
#include "processor/PluginProcessor.h"

namespace C = BorvingeColours;

namespace
{
struct Syl
{
    const char* label; // nullptr: the labels stop before this syllable
    bool hard;
    bool wordStart;
};

// One entry of the slot list: `syllable` indexes the syllables (-1 draws a rest), `stretch` widens
// the cell by half its natural width per step, and `stutter` adds a mark.
struct Slot
{
    int syllable;
    int stretch;
    bool stutter;
};

class RhythmRowTest : public ::testing::Test
{
protected:
    RhythmRowTest() { row.setSize (882, 36); }

    // Clears the record and the labels, then writes each syllable with one phoneme and `wordEnd`
    // set. Labels are added only until the first nullptr, so later syllables get none; the counts
    // are the lengths of the two lists.
    void setPhrase (std::initializer_list<Syl> syllables, std::initializer_list<Slot> slots)
    {
        auto& p = *processor.scratchPhrase;
        borvinge::makeEmptyPhrase (p);
        processor.phraseLabels.texts.clear();
        int i = 0;
        for (const auto& s : syllables)
        {
            auto& syl = p.syllables[i++];
            syl.numPhonemes = 1;
            syl.phonemes[0] = 1;
            syl.hard = s.hard ? 1 : 0;
            syl.wordStart = s.wordStart ? 1 : 0;
            syl.wordEnd = 1;
            if (s.label != nullptr)
                processor.phraseLabels.texts.add (u (s.label));
        }
        p.syllableCount = i;
        int k = 0;
        for (const auto& s : slots)
        {
            auto& slot = p.slots[k++];
            slot.syllable = (int16_t) s.syllable;
            slot.stretch = (uint8_t) s.stretch;
            slot.stutter = s.stutter ? 1 : 0;
        }
        p.slotCount = k;
    }

    // Renders the row over the panel colour and, when a name is given, also saves the image under
    // it.
    juce::Image paint (const char* artefact = nullptr)
    {
        auto image = render (row, C::panel);
        if (artefact != nullptr)
            saveArtefact (image, artefact);
        return image;
    }

    // Natural width of a cell whose text is `text`.
    static float natural (const char* text, int stretch = 0)
    {
        // Cell width rule: text width plus 12, at least 18, times 1 + 0.5 per stretch step. For
        // "-" the 18-pixel floor wins; a stretch of 2 gives twice the plain width.
        const float w = juce::Font (12.0f, juce::Font::bold).getStringWidthFloat (u (text));
        return std::max (w + 12.0f, 18.0f) * (1.0f + 0.5f * (float) stretch);
    }

    // Right end (exclusive) of the run of non-ground pixels that starts at x on row y.
    static int runEnd (const juce::Image& image, int x, int y)
    {
        // Any pixel that differs from the ground colour at all keeps the run going; the scan stops
        // at the image edge.
        while (x < image.getWidth() && colourDistance (image.getPixelAt (x, y), C::ground) > 0)
            ++x;
        return x;
    }

    BorvingeProcessor processor;
    RhythmRow row { processor };
};
} // namespace

// An empty phrase draws the ground, a line across at y 18 and a muted message centred near x 441,
// half of 882.
TEST_F (RhythmRowTest, EmptyPhraseAsksForText)
{
    setPhrase ({}, {});
    const auto swedish = paint ("rhythm-row-empty-sv");
    EXPECT_PIXEL (swedish, 10, 10, C::ground, 0);
    EXPECT_PIXEL (swedish, 0, 18, C::line, 0);
    EXPECT_PIXEL (swedish, 881, 18, C::line, 1);
    const auto sv = extentNear (swedish, { 1, 1, 880, 34 }, C::muted, 24);
    ASSERT_GE (sv.first, 0);
    EXPECT_NEAR ((sv.first + sv.second) / 2.0, 441.0, 3.0);

    // The English message must measure more than 10 pixels wider than the Swedish one.
    const LanguageScope scope (true, true);
    const auto english = paint ("rhythm-row-empty-en");
    const auto en = extentNear (english, { 1, 1, 880, 34 }, C::muted, 24);
    EXPECT_GT (en.second - en.first, sv.second - sv.first + 10); // "Type something in the box above"
}

TEST_F (RhythmRowTest, CellsShowRestsFlagsAndTheSpokenSyllable)
{
    setPhrase ({ { "HEJ", true, true }, { "SAN", false, false }, { "DÅ", false, true } },
               { { 0, 0, false }, { -1, 0, false }, { 1, 0, false }, { 2, 0, true } });

    // Cells start at x 4 with a 3-pixel gap after each: x1 opens the rest cell, x2 the "SAN" cell
    // and x3 the "DÅ" cell.
    const float w0 = natural ("HEJ");
    const float wRest = natural ("-");
    const float x1 = 4.0f + w0 + 3.0f;
    const float x2 = x1 + wRest + 3.0f;
    const float x3 = x2 + natural ("SAN") + 3.0f;

    // -1 lights no cell.
    processor.engine.currentSyllable = -1;
    auto image = paint();
    // Hard syllable that starts a word: green tint, darker green outline, cells from y 5 to 31.
    EXPECT_PIXEL (image, 6, 8, over (C::sodium.withAlpha ((juce::uint8) 0x40), C::ground), 2);
    EXPECT_PIXEL (image, 4, 18, C::sodiumDk, 0);
    EXPECT_PIXEL (image, 6, 3, C::ground, 0);
    EXPECT_PIXEL (image, 6, 32, C::ground, 0);
    // Dark text inside the first cell.
    EXPECT_GT (countNear (image, { 5, 6, (int) w0 - 2, 24 }, C::text, 24), 0);
    // A rest: a 3-pixel bar at y 16.5, half the cell wide and centred in it.
    const int restMid = (int) (x1 + wRest / 2.0f);
    EXPECT_PIXEL (image, restMid, 17, C::line2, 0);
    EXPECT_PIXEL (image, restMid, 18, C::line2, 0);
    EXPECT_PIXEL (image, restMid, 15, C::ground, 0);
    // One eighth into the rest cell lies outside the bar, which covers the middle half.
    EXPECT_PIXEL (image, (int) (x1 + wRest / 8.0f), 18, C::ground, 0);
    // A plain syllable: raised body.
    EXPECT_PIXEL (image, (int) x2 + 3, 8, C::raised, 0);
    // Nothing lit, and nothing drawn after the last cell.
    EXPECT_EQ (countNear (image, image.getBounds(), C::cold, 4), 0);
    // The last cell ends at its natural width rounded up; its stutter flag does not widen it.
    EXPECT_EQ (runEnd (image, (int) x3 + 2, 8), (int) std::ceil (x3 + natural ("DÅ")));
    EXPECT_PIXEL (image, 870, 8, C::ground, 0);

    // The spoken syllable lights up in yellow with dark text; only that cell.
    processor.engine.currentSyllable = 0;
    image = paint ("rhythm-row-lit");
    EXPECT_PIXEL (image, 6, 8, C::cold, 0);
    EXPECT_PIXEL (image, 4, 18, C::cold, 0);
    EXPECT_GT (countNear (image, { 5, 6, (int) w0 - 2, 24 }, C::ground, 24), 0);
    EXPECT_EQ (countNear (image, { (int) x1, 0, 882 - (int) x1, 36 }, C::cold, 4), 0);

    // Syllable 1 is "SAN", drawn by slot 2 at x2: the lit cell follows the syllable index, not the
    // slot index.
    processor.engine.currentSyllable = 1;
    image = paint();
    EXPECT_PIXEL (image, (int) x2 + 3, 8, C::cold, 0);
    EXPECT_PIXEL (image, 6, 8, over (C::sodium.withAlpha ((juce::uint8) 0x40), C::ground), 2);
    processor.engine.currentSyllable = -1;
}

TEST_F (RhythmRowTest, PlainFirstSyllableHasAPlainOutline)
{
    setPhrase ({ { "SAN", false, false } }, { { 0, 0, false } });
    const auto image = paint();
    EXPECT_PIXEL (image, 6, 8, C::raised, 0);
    EXPECT_PIXEL (image, 4, 18, C::line2, 0);
}

TEST_F (RhythmRowTest, StretchWidensTheCell)
{
    setPhrase ({ { "SAN", false, true } }, { { 0, 0, false } });
    // Subtracting the x 4 start leaves the cell width; stretch 2 should double it.
    const int plain = runEnd (paint(), 5, 8) - 4;
    setPhrase ({ { "SAN", false, true } }, { { 0, 2, false } });
    const int stretched = runEnd (paint(), 5, 8) - 4;
    EXPECT_NEAR (stretched, 2 * plain, 1);
}

TEST_F (RhythmRowTest, StutterMarkShowsAloneWithoutALabel)
{
    // With no label the cell is measured as "-" and shows no text unless the slot stutters.
    setPhrase ({ { nullptr, false, true } }, { { 0, 0, false } });
    auto image = paint();
    const int end = runEnd (image, 5, 8);
    EXPECT_EQ (end - 4, 18); // measured as "-": the 18-pixel minimum
    EXPECT_EQ (countNear (image, { 5, 6, end - 6, 24 }, C::text, 40), 0);

    setPhrase ({ { nullptr, false, true } }, { { 0, 0, true } });
    image = paint();
    EXPECT_GT (countNear (image, { 5, 6, end - 6, 24 }, C::text, 40), 0);
}

// Every syllable labelled "STAVELSE", every fourth slot stretched and the spare slots rests: far
// wider than 882 natural pixels, so the row must scale the cells down to fit.
TEST_F (RhythmRowTest, LongPhraseShrinksToTheRow)
{
    auto& p = *processor.scratchPhrase;
    borvinge::makeEmptyPhrase (p);
    processor.phraseLabels.texts.clear();
    for (int i = 0; i < borvinge::kMaxSyllables; ++i)
    {
        p.syllables[i].numPhonemes = 1;
        p.syllables[i].wordStart = (i % 3) == 0;
        p.syllables[i].hard = (i % 7) == 0;
        processor.phraseLabels.texts.add (u ("STAVELSE"));
    }
    p.syllableCount = borvinge::kMaxSyllables;
    for (int k = 0; k < borvinge::kMaxSlots; ++k)
        p.slots[k] = k < borvinge::kMaxSyllables ? borvinge::PhraseSlot { (int16_t) k, (uint8_t) (k % 4 == 0 ? 1 : 0), 0 }
                                                 : borvinge::PhraseSlot { -1, 0, 0 };
    p.slotCount = borvinge::kMaxSlots;
    // Syllable 100 is lit, so at least one cold pixel must appear after scaling.
    processor.engine.currentSyllable = 100;

    const auto image = paint ("rhythm-row-long");
    // Every cell lies inside x 4 .. W - 4; the last rest ends one scaled gap before W - 4.
    int rightmost = -1;
    // Scans the middle band of rows for the rightmost non-ground pixel.
    for (int x = 0; x < 881; ++x)
        for (int y = 10; y < 26; ++y)
            if (colourDistance (image.getPixelAt (x, y), C::ground) > 0)
                rightmost = x;
    EXPECT_LT (rightmost, 878);
    EXPECT_GT (rightmost, 860);
    EXPECT_GT (countNear (image, image.getBounds(), C::cold, 0), 0);
    processor.engine.currentSyllable = -1;
}

TEST_F (RhythmRowTest, OutOfRangeCountsAndIndicesAreSafe)
{
    // A record that breaks its own rules: counts and indices beyond the arrays. Only the first
    // 320 slots are read, and an index that names no syllable of the record is drawn as a rest.
    auto& p = *processor.scratchPhrase;
    borvinge::makeEmptyPhrase (p);
    p.syllableCount = 100000;
    p.slotCount = 100000;
    for (int k = 0; k < borvinge::kMaxSlots; ++k)
        p.slots[k] = { (int16_t) ((k % 2) == 0 ? 30000 : -7), 0, 1 };
    processor.phraseLabels.texts.clear();
    // A lit index beyond the record lights nothing.
    processor.engine.currentSyllable = 30000;
    auto image = paint();
    processor.engine.currentSyllable = -1;
    EXPECT_PIXEL (image, 0, 18, C::line, 0);
    EXPECT_GT (countNear (image, { 4, 16, 874, 3 }, C::line2, 24), 0);     // rest bars
    EXPECT_EQ (countNear (image, { 4, 6, 874, 9 }, C::line2, 24), 0);      // no cell outlines
    EXPECT_EQ (countNear (image, image.getBounds(), C::cold, 8), 0);       // nothing lit
    EXPECT_EQ (countNear (image, image.getBounds(), C::sodiumDk, 8), 0);

    // Rows too small for any cell.
    for (auto [w, h] : { std::pair { 0, 0 }, { 5, 5 }, { 8, 36 }, { 40, 3 } })
    {
        // Only has to paint without failing; nothing is checked.
        row.setSize (w, h);
        paint();
    }
    row.setSize (882, 36);

    // A negative slot count is treated as empty and shows the message.
    p.slotCount = -5;
    image = paint();
    EXPECT_GT (countNear (image, { 1, 1, 880, 34 }, C::muted, 24), 0); // the empty message
}

TEST_F (RhythmRowTest, RepaintPollFollowsSyllableAndTextVersion)
{
    // Starting values no real state has, so the first poll always asks for a repaint.
    EXPECT_EQ (row.seenSyllable, -2);
    EXPECT_EQ (row.seenTextVersion, -1);
    // True once, then false until the syllable or the text version moves.
    EXPECT_TRUE (row.pollRepaint());
    EXPECT_FALSE (row.pollRepaint());
    processor.engine.currentSyllable = 3;
    EXPECT_TRUE (row.pollRepaint());
    EXPECT_EQ (row.seenSyllable, 3);
    EXPECT_FALSE (row.pollRepaint());
    processor.textVersion.fetch_add (1);
    EXPECT_TRUE (row.pollRepaint());
    EXPECT_EQ (row.seenTextVersion, processor.textVersion.load());
    EXPECT_FALSE (row.pollRepaint());
    processor.engine.currentSyllable = -1;
}
