#include "editor/BorvingePanel.h"
#include "editor/PanelLayout.h"

#include "engine/MathUtil.h"
#include "language/Sprak.h"
#include "presets/Preset.h"
#include "processor/PluginProcessor.h"

namespace
{
// Ticks of 33 ms after the last keystroke before typed text is handed over (about 330 ms).
constexpr int32_t kTypingTicks = 10;
// Share of the held meter values kept per tick when the new value is not above them.
constexpr float kMeterDecay = 0.85f;
constexpr float kFadedAlpha = 0.35f;

// Rows whose knobs only act with an Euclidean rhythm, and those that only act through the vocoder.
constexpr int kEuclidRows[] = { borvinge::row::hits, borvinge::row::steps };
constexpr int kVocoderRows[] = { borvinge::row::bands, borvinge::row::react, borvinge::row::sibilans,
                                 borvinge::row::bandrytm, borvinge::row::bandhits };

int roundedChoice (const BorvingeProcessor& p, int row) noexcept
{
    return borvinge::roundHalfAwayToInt (p.rawParams[static_cast<size_t> (row)]->load());
}
} // namespace

void BorvingePanel::timerCallback()
{
    // 1. Preset display.
    const int32_t cur = processor.currentPreset.load();
    const int32_t sound = processor.soundVersion;
    if (cur != lastPreset || sound != lastSoundVersion)
    {
        lastPreset = cur;
        lastSoundVersion = sound;
        const auto group = processor.currentGroup();
        if (cur >= 0)
            presetCombo.setSelectedId (cur + 1, juce::dontSendNotification);
        else
            presetCombo.setText (sprak::tr ("Slumpat ljud · ") + group, juce::dontSendNotification);

        if (group != shownGroup)
            showGroup (group);

        if (const int listRow = shownPresets.indexOf (cur); listRow >= 0)
            presetList.scrollToEnsureRowIsOnscreen (listRow);
        presetList.repaint();
    }

    // 2. Typing debounce; with nothing pending, a change of "lang" re-parses the current text.
    if (textPending)
    {
        if (textPendingTicks++ >= kTypingTicks - 1)
        {
            processor.setText (textBox.getText(), true);
            textPending = false;
        }
    }
    else
    {
        processor.setText (processor.currentText, false);
    }

    // 3. A new text from the processor shows in the box, unless the user is typing.
    if (const int32_t version = processor.textVersion.load(); version != lastTextVersion)
    {
        lastTextVersion = version;
        if (! textPending && textBox.getText() != processor.currentText)
            textBox.setText (processor.currentText, false);
    }

    // 4. Rhythm row.
    rhythmRow.pollRepaint();

    // 5. Knobs that have no effect with the present rhythm or route are faded, not disabled.
    const auto fade = [this] (const auto& rows, float alpha)
    {
        // A component keeps its alpha in steps of 1/255: compared in those steps, an unchanged
        // alpha is recognised and left alone.
        const int wanted = juce::roundToInt (alpha * 255.0f);
        for (const int r : rows)
            if (auto& knob = knobs[static_cast<size_t> (r)];
                knob != nullptr && juce::roundToInt (knob->getAlpha() * 255.0f) != wanted)
                knob->setAlpha (alpha);
    };
    fade (kEuclidRows, roundedChoice (processor, borvinge::row::rytm) == 1 ? 1.0f : kFadedAlpha);
    const bool vocoderHeard = roundedChoice (processor, borvinge::row::route) == 1
                           || roundedChoice (processor, borvinge::row::input) == 1;
    fade (kVocoderRows, vocoderHeard ? 1.0f : kFadedAlpha);

    // 6. Undo.
    undoButton.setEnabled (! processor.undoHistory.empty());

    // 7. Meter: a new value above the held one shows at once, otherwise the held one decays.
    const float peak = processor.outputPeak.load();
    const float reduction = processor.limiterReduction.load();
    meterPeak = peak > meterPeak ? peak : meterPeak * kMeterDecay;
    meterReduction = reduction > meterReduction ? reduction : meterReduction * kMeterDecay;
    repaint (meterArea);
}

void BorvingePanel::mouseDown (const juce::MouseEvent& e)
{
    if (titleArea.contains (e.x, e.y))
    {
        aboutOverlay.setVisible (true);
        aboutOverlay.toFront (false);
    }
}

int BorvingePanel::getNumRows() { return shownPresets.size(); }

void BorvingePanel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // Unsigned comparison: negative rows are ignored too. The current preset loads again.
    if (static_cast<unsigned> (row) < static_cast<unsigned> (shownPresets.size()))
        processor.loadPreset (shownPresets[row]);
}

void BorvingePanel::showGroup (const juce::String& group)
{
    shownGroup = group;
    shownPresets.clear();
    const auto& presets = borvinge::factoryPresets();
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].group == group)
            shownPresets.add (static_cast<int> (i));

    // A tab is known by the group name it was built with; its text may be translated.
    for (auto* tab : groupTabs)
        tab->setToggleState (tab->getName() == group, juce::dontSendNotification);

    presetList.updateContent();
    presetList.repaint();
    repaint (listFrame);
}

void BorvingePanel::step (int direction)
{
    const int n = static_cast<int> (borvinge::factoryPresets().size());
    const int cur = processor.currentPreset.load();
    int target = 0;
    if (cur >= 0)
    {
        target = ((cur + direction) % n + n) % n;
    }
    else
    {
        // No factory preset is current: both arrows go to the first preset of its group.
        const auto group = processor.currentGroup();
        const auto& presets = borvinge::factoryPresets();
        for (int i = 0; i < n; ++i)
        {
            if (presets[static_cast<size_t> (i)].group == group)
            {
                target = i;
                break;
            }
        }
    }
    processor.loadPreset (target);
}

void BorvingePanel::presetComboChanged()
{
    // Id 0 is no selection (also while the combo shows a random sound's text).
    const int id = presetCombo.getSelectedId();
    if (id >= 1 && id - 1 != processor.currentPreset.load())
        processor.loadPreset (id - 1);
}

void BorvingePanel::textChanged()
{
    textPending = true;
    textPendingTicks = 0;
}

void BorvingePanel::returnPressed()
{
    processor.setText (textBox.getText(), true);
    textPending = false;
}

void BorvingePanel::wordDiceClicked()
{
    const auto phrase = processor.randomText();
    processor.setText (phrase, true);
    textBox.setText (phrase, false);
    textPending = false; // the dice's phrase wins over an edit not yet sent
}

void BorvingePanel::undoClicked()
{
    // An edit not yet sent is a change the user sees: it becomes a step first, so the click takes
    // back exactly that edit.
    flushPendingText();
    processor.undo();
}

void BorvingePanel::groupDiceClicked()
{
    processor.blendGroup (shownGroup);
}

void BorvingePanel::sectionDiceClicked (int section)
{
    // Section 0 is the header, which has no dice.
    if (section < 1 || section > 5)
        return;
    std::vector<int> rows;
    for (int r = 0; r < borvinge::kNumParams; ++r)
        if (panelSectionOfRow (r) == section)
            rows.push_back (r);
    processor.randomiseRows (rows);
}

void BorvingePanel::flushPendingText()
{
    if (textPending)
    {
        processor.setText (textBox.getText(), true);
        textPending = false;
    }
}
