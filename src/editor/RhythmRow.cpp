/*
 * Draws the processor's scratch phrase as a row of rounded cells, one per rhythm slot, and decides
 * when the row needs redrawing. pollRepaint compares the engine's current syllable and the
 * processor's text version with the values seen at the last poll and repaints only on a change, so
 * a timer can call it often. paint first measures every slot at a natural width from its label and
 * stretch. If the row would not fit, it scales all widths down together. It then draws each slot
 * either as a rest bar or as a labelled syllable cell, lighting the one the engine is speaking.
 */
#include "editor/RhythmRow.h"

#include "editor/BorvingeColours.h"
#include "engine/MathUtil.h"
#include "engine/Phrase.h"
#include "language/Sprak.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <vector>

namespace C = BorvingeColours;

RhythmRow::RhythmRow (BorvingeProcessor& p) : processor (p) {}

RhythmRow::~RhythmRow() = default;

// Each atomic is read once. seenSyllable starts at -2, below the engine's initial -1, so the first
// poll always repaints.
bool RhythmRow::pollRepaint()
{
    const int32_t syllable = processor.engine.currentSyllable.load();
    const int32_t version = processor.textVersion.load();
    if (syllable == seenSyllable && version == seenTextVersion)
        return false;
    seenSyllable = syllable;
    seenTextVersion = version;
    repaint();
    return true;
}

void RhythmRow::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.setColour (C::ground);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
    g.setColour (C::line);
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), 4.0f, 1.0f);

    const borvinge::Phrase* phrase = processor.scratchPhrase.get();
    // A record from elsewhere is not trusted to keep its counts and indices inside the arrays.
    const int slotCount = phrase != nullptr ? std::min (phrase->slotCount, (int32_t) borvinge::kMaxSlots) : 0;
    // With no phrase, or a slot count of zero or less, a centred hint is drawn instead of cells.
    if (slotCount <= 0)
    {
        g.setColour (C::muted);
        g.setFont (juce::Font (12.0f, juce::Font::plain));
        g.drawText (sprak::tr ("Skriv något i rutan ovan"), getLocalBounds(), juce::Justification::centred, true);
        return;
    }

    const auto& labels = processor.phraseLabels.texts;
    // Labels are indexed by syllable. An index outside the label array gives null, which is
    // measured as "-" and drawn as empty text.
    auto labelOf = [&labels] (int syllable) -> const juce::String*
    {
        return syllable >= 0 && syllable < labels.size() ? &labels.getReference (syllable) : nullptr;
    };
    // An index outside the syllable array names no syllable: it is drawn and measured as a rest.
    auto isSyllable = [] (int syllable) { return syllable >= 0 && syllable < borvinge::kMaxSyllables; };

    const juce::Font measureFont (12.0f, juce::Font::bold);
    std::vector<float> natural (static_cast<size_t> (slotCount));
    float total = 0.0f;
    for (int i = 0; i < slotCount; ++i)
    {
        const auto& slot = phrase->slots[i];
        const auto* label = isSyllable (slot.syllable) ? labelOf (slot.syllable) : nullptr;
        const float textWidth = measureFont.getStringWidthFloat (label != nullptr ? *label : juce::String ("-"));
        // The natural width is the label width plus 12 px of padding, at least 18, then widened by
        // half for each unit of stretch. For example, a 30 px label with stretch 2 gives 42 x 2 =
        // 84.
        const float width = std::max (textWidth + 12.0f, 18.0f) * (1.0f + 0.5f * (float) slot.stretch);
        natural[static_cast<size_t> (i)] = width;
        // Each cell also takes a 3 px gap, which total counts so that the scale covers the gaps as
        // well.
        total += width + 3.0f;
    }

    const int current = processor.engine.currentSyllable.load();
    // The scale fits the row inside 4 px margins on each side and never enlarges it. For example,
    // w = 408 and total = 800 give 0.5.
    const float scale = std::min ((w - 8.0f) / std::max (total, 1.0f), 1.0f);
    // The font shrinks with the row but never below 70% of 12, and drawText may then shorten a
    // label with an ellipsis.
    const juce::Font cellFont (12.0f * std::max (scale, 0.7f), juce::Font::bold);
    g.setFont (cellFont);

    float x = 4.0f;
    for (int i = 0; i < slotCount; ++i)
    {
        const auto& slot = phrase->slots[i];
        const float cw = natural[static_cast<size_t> (i)] * scale;

        // A rest is a short bar, half the cell wide, centred in the cell.
        if (! isSyllable (slot.syllable))
        {
            g.setColour (C::line2);
            g.fillRoundedRectangle (x + cw / 4.0f, (h - 13.0f) / 2.0f + 5.0f, cw / 2.0f, 3.0f, 1.5f);
        }
        else
        {
            const auto& syllable = phrase->syllables[slot.syllable];
            // This compares with the value loaded once above, so every cell in one paint agrees on
            // which syllable is spoken.
            const bool lit = slot.syllable == current;

            // The fill goes by priority: the lit syllable first, then a tinted hard syllable, then
            // the plain raised colour. The border below marks word starts in the same way.
            g.setColour (lit ? C::cold : syllable.hard != 0 ? C::sodium.withAlpha ((juce::uint8) 0x40) : C::raised);
            g.fillRoundedRectangle (x, 5.0f, cw, h - 10.0f, 3.0f);

            g.setColour (lit ? C::cold : syllable.wordStart != 0 ? C::sodiumDk : C::line2);
            g.drawRoundedRectangle (x + 0.5f, 5.5f, std::max (cw - 1.0f, 0.0f), std::max (h - 11.0f, 0.0f), 3.0f, 1.0f);

            const auto* label = labelOf (slot.syllable);
            juce::String text = label != nullptr ? *label : juce::String();
            // A stutter slot gets an asterisk after its label.
            if (slot.stutter != 0)
                text << "*";
            g.setColour (lit ? C::ground : C::text);
            g.drawText (text, borvinge::roundHalfAwayToInt (x), 5, borvinge::roundHalfAwayToInt (cw),
                        borvinge::roundHalfAwayToInt (h - 10.0f), juce::Justification::centred, true);
        }

        // The step is the scaled natural width plus the scaled gap, matching how total was summed.
        x += (natural[static_cast<size_t> (i)] + 3.0f) * scale;
    }
}
