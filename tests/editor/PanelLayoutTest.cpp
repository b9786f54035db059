/*
 * Pins the panel's fixed 1200 x 780 layout: the exact bounds of every control, frame and group
 * tab, the panelLayout placement tables that resized reads, the section each parameter row belongs
 * to, and the items, bindings, colours, help texts and child order the constructor sets up. The
 * BuiltPanel fixture builds a panel on a fresh processor, and control(row) resolves a parameter
 * row to whichever widget stands for it. Placement is absolute, so resizing the panel moves only
 * the about overlay, which always covers the whole panel.
 */
#include "PanelTestSupport.h"

#include "editor/BorvingeColours.h"
#include "editor/GroupInfo.h"
#include "editor/PanelLayout.h"
#include "presets/Preset.h"

#include <set>

namespace C = BorvingeColours;
namespace L = panelLayout;
using R = juce::Rectangle<int>;

namespace
{
// A panel built on a fresh processor in a Swedish interface.
class BuiltPanel : public ::testing::Test
{
protected:
    BuiltPanel() { sprak::laddat() = true; sprak::lage() = false; }

    // The one control of a parameter row: its knob or its choice box.
    juce::Component* control (int row) const
    {
        const auto r = static_cast<size_t> (row);
        if (panel->knobs[r] != nullptr)
            return panel->knobs[r].get();
        return panel->choiceBoxes[r].get();
    }

    PrivateSettings settings;
    BorvingeProcessor processor;
    // Declared after the processor, which the panel takes in its constructor, so the processor
    // already exists when the panel is built.
    std::unique_ptr<BorvingePanel> panel = std::make_unique<BorvingePanel> (processor);
};

// Every parameter control's rectangle on the 1200 x 780 panel, by row.
const std::pair<int, R> kParameterRects[] = {
    // header
    { 1, { 880, 12, 110, 24 } }, { 51, { 1010, 4, 80, 62 } }, { 17, { 1096, 4, 80, 62 } },
    // text frame
    { 2, { 293, 201, 118, 26 } }, { 3, { 417, 201, 98, 26 } }, { 6, { 293, 241, 118, 26 } },
    { 0, { 417, 241, 98, 26 } }, { 4, { 530, 192, 107, 84 } }, { 5, { 637, 192, 107, 84 } },
    { 7, { 744, 192, 107, 84 } }, { 8, { 851, 192, 107, 84 } }, { 9, { 958, 192, 107, 84 } },
    { 10, { 1065, 192, 107, 84 } },
    // voice
    { 21, { 293, 331, 96, 26 } }, { 22, { 395, 331, 96, 26 } }, { 23, { 497, 331, 96, 26 } },
    { 24, { 290, 364, 76, 70 } }, { 25, { 366, 364, 76, 70 } }, { 26, { 445, 386, 70, 26 } },
    { 27, { 518, 364, 76, 70 } }, { 28, { 290, 434, 76, 70 } }, { 29, { 366, 434, 76, 70 } },
    // pitch
    { 12, { 635, 331, 96, 26 } }, { 13, { 737, 331, 96, 26 } }, { 18, { 839, 331, 96, 26 } },
    { 11, { 632, 364, 76, 70 } }, { 14, { 708, 364, 76, 70 } }, { 15, { 784, 364, 76, 70 } },
    { 16, { 860, 364, 76, 70 } }, { 19, { 632, 434, 76, 70 } }, { 20, { 708, 434, 76, 70 } },
    // vocoder
    { 30, { 970, 326, 68, 86 } }, { 31, { 1038, 326, 68, 86 } }, { 35, { 1106, 326, 68, 86 } },
    { 32, { 970, 412, 68, 86 } }, { 33, { 1038, 412, 68, 86 } },
    // effect
    { 39, { 293, 561, 106, 26 } }, { 43, { 293, 621, 106, 26 } },
    { 36, { 408, 528, 109, 73 } }, { 37, { 517, 528, 109, 73 } }, { 38, { 626, 528, 109, 73 } },
    { 40, { 735, 528, 109, 73 } }, { 41, { 844, 528, 109, 73 } }, { 50, { 953, 528, 109, 73 } },
    { 49, { 1062, 528, 109, 73 } }, { 42, { 408, 601, 109, 73 } }, { 44, { 517, 601, 109, 73 } },
    { 45, { 626, 601, 109, 73 } }, { 46, { 735, 601, 109, 73 } }, { 47, { 844, 601, 109, 73 } },
    { 48, { 953, 601, 109, 73 } },
};
} // namespace

TEST_F (BuiltPanel, EveryControlLandsOnItsRectangle)
{
    auto& p = *panel;
    // Non-parameter widgets with their expected bounds; the names appear in failure messages.
    std::vector<std::tuple<juce::String, const juce::Component*, R>> table = {
        { "aboutOverlay", &p.aboutOverlay, { 0, 0, 1200, 780 } },
        { "prevButton", &p.prevButton, { 300, 20, 32, 32 } },
        { "presetCombo", &p.presetCombo, { 338, 20, 330, 32 } },
        { "nextButton", &p.nextButton, { 674, 20, 32, 32 } },
        { "groupDice", &p.groupDice, { 716, 14, 44, 44 } },
        { "undoButton", &p.undoButton, { 772, 20, 80, 32 } },
        { "presetList", &p.presetList, { 24, 246, 234, 422 } },
        { "textBox", &p.textBox, { 290, 104, 646, 40 } },
        { "wordDiceButton", &p.wordDiceButton, { 944, 104, 136, 40 } },
        { "freezeButton", &p.freezeButton, { 1086, 104, 86, 40 } },
        { "rhythmRow", &p.rhythmRow, { 290, 152, 882, 36 } },
        { "rhythm dice", &p.sectionDice[0], { 330, 79, 20, 20 } },
        { "pitch dice", &p.sectionDice[1], { 706, 299, 20, 20 } },
        { "voice dice", &p.sectionDice[2], { 330, 299, 20, 20 } },
        { "vocoder dice", &p.sectionDice[3], { 1046, 299, 20, 20 } },
        { "effect dice", &p.sectionDice[4], { 344, 525, 20, 20 } },
        { "keyboard", &p.keyboard, { 16, 688, 1168, 84 } },
    };
    // Twelve tabs, 71 x 25, in three columns at x 30, 105 and 180 and in rows 29 pixels apart from
    // y 108.
    const R tabs[12] = { { 30, 108, 71, 25 },  { 105, 108, 71, 25 }, { 180, 108, 71, 25 },
                         { 30, 137, 71, 25 },  { 105, 137, 71, 25 }, { 180, 137, 71, 25 },
                         { 30, 166, 71, 25 },  { 105, 166, 71, 25 }, { 180, 166, 71, 25 },
                         { 30, 195, 71, 25 },  { 105, 195, 71, 25 }, { 180, 195, 71, 25 } };
    // Stops the test before the tabs are indexed if there are not exactly twelve.
    ASSERT_EQ (p.groupTabs.size(), 12);
    for (int i = 0; i < 12; ++i)
        table.emplace_back ("tab " + p.groupTabs[i]->getName(), p.groupTabs[i], tabs[i]);

    // Collecting the rows shows that kParameterRects lists each row once and leaves only frys out.
    std::set<int> rows;
    for (const auto& [row, rect] : kParameterRects)
    {
        rows.insert (row);
        table.emplace_back ("row " + juce::String (borvinge::paramDefs()[row].id), control (row), rect);
    }
    // 51 distinct rows cover every parameter but frys, which the freeze button stands for instead.
    EXPECT_EQ (rows.size(), 51u) << "every parameter but \"frys\" has one control";
    EXPECT_EQ (rows.count (borvinge::row::frys), 0u);

    for (const auto& [name, component, rect] : table)
    {
        // A missing control stops the test before it is dereferenced.
        ASSERT_NE (component, nullptr) << name;
        EXPECT_EQ (component->getBounds(), rect) << name;
        // Every control is a direct child of the panel, so its bounds are panel coordinates.
        EXPECT_EQ (component->getParentComponent(), &p) << name;
    }

    // The key width is fixed at 1138 / 36 ≈ 31.6 pixels, and the lowest visible key is 36, inside
    // the 24 to 108 range checked elsewhere.
    EXPECT_FLOAT_EQ (p.keyboard.getKeyWidth(), 1138.0f / 36.0f);
    EXPECT_EQ (p.keyboard.getLowestVisibleKey(), 36);
}

TEST_F (BuiltPanel, FramesAndTheTablesThatPlaceEverything)
{
    auto& p = *panel;
    const std::pair<const R*, R> frames[] = {
        { &p.titleArea, { 16, 10, 262, 52 } },   { &p.meterArea, { 880, 42, 110, 20 } },
        { &p.listFrame, { 16, 72, 250, 604 } },  { &p.textFrame, { 278, 72, 906, 208 } },
        { &p.voiceFrame, { 278, 292, 330, 214 } }, { &p.pitchFrame, { 620, 292, 330, 214 } },
        { &p.vocoderFrame, { 962, 292, 222, 214 } }, { &p.effectFrame, { 278, 518, 906, 158 } },
    };
    // The frames are plain rectangles kept by the panel, compared by value.
    for (const auto& [member, rect] : frames)
        EXPECT_EQ (*member, rect);

    // The tables resized reads are the ones the panel shows: each slot's control follows the
    // slot rule, each grid slot holds its knob.
    const R frameOf[] = { {}, p.titleArea, p.meterArea, p.listFrame, p.textFrame,
                          p.voiceFrame, p.pitchFrame, p.vocoderFrame, p.effectFrame };
    for (const auto& slot : L::kSlots)
    {
        // A knob fills the slot's rectangle; a choice box takes the smaller rectangle
        // choiceBoxInSlot cuts from it.
        const auto place = L::placeSlot (slot, frameOf[static_cast<int> (slot.frame)]);
        const auto* knob = panel->knobs[static_cast<size_t> (slot.row)].get();
        EXPECT_EQ (control (slot.row)->getBounds(), knob != nullptr ? place : L::choiceBoxInSlot (place))
            << "row " << slot.row;
    }
    // The effect grid has 14 cells; a negative entry marks an empty cell, and the 13 effect knobs
    // fill the rest.
    for (int k = 0; k < 14; ++k)
    {
        const int row = L::kEffectGrid[static_cast<size_t> (k)];
        if (row >= 0)
            EXPECT_EQ (control (row)->getBounds(), L::effectGridSlot (k, p.effectFrame)) << "grid slot " << k;
    }
}

TEST_F (BuiltPanel, AnotherSizeMovesNothingButTheOverlay)
{
    // Resizing to 900 x 600 leaves every position as it was; only the overlay follows the new
    // size.
    panel->setSize (900, 600);
    EXPECT_EQ (panel->aboutOverlay.getBounds(), R (0, 0, 900, 600));
    EXPECT_EQ (panel->prevButton.getBounds(), R (300, 20, 32, 32));
    EXPECT_EQ (panel->effectFrame, R (278, 518, 906, 158));
    EXPECT_EQ (panel->keyboard.getBounds(), R (16, 688, 1168, 84));
    // drive keeps its effect-grid rectangle.
    EXPECT_EQ (control (borvinge::row::drive)->getBounds(), R (953, 528, 109, 73));
}

TEST (PanelLayout, SectionOfEveryRow)
{
    // 1 rhythm (text frame), 2 pitch, 3 voice, 4 vocoder, 5 effect, 0 header or no control.
    const int expected[borvinge::kNumParams] = {
        1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1,        //  0..10 lang play rytm div hits steps bars swing gate stammer taltempo
        2, 2, 2, 2, 2, 2, 0, 2, 2, 2,           // 11..20 root melody scale autotune glide vibrato oct kor kormix spread
        3, 3, 3, 3, 3, 3, 3, 3, 3,              // 21..29 input route source formant flfo flfodiv breath bright sharp
        4, 4, 4, 4, 0, 4,                       // 30..35 bands react bandrytm bandhits frys sibilans
        5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, // 36..50 ring .. drive
        0,                                      // 51 vol
    };
    for (int row = 0; row < borvinge::kNumParams; ++row)
        EXPECT_EQ (panelSectionOfRow (row), expected[row]) << "row " << row << " " << borvinge::paramDefs()[row].id;
    // Rows outside 0..51 map to 0 rather than failing.
    EXPECT_EQ (panelSectionOfRow (-1), 0);
    EXPECT_EQ (panelSectionOfRow (52), 0);
}

TEST_F (BuiltPanel, PresetComboHasTwelveHeadingsAndEveryPreset)
{
    const auto& presets = borvinge::factoryPresets();
    // One item per preset; section headings are not counted as items.
    ASSERT_EQ (panel->presetCombo.getNumItems(), (int) presets.size());
    for (int i = 0; i < (int) presets.size(); ++i)
    {
        // Item ids are the preset index plus one, in bank order.
        EXPECT_EQ (panel->presetCombo.getItemId (i), i + 1);
        EXPECT_EQ (panel->presetCombo.getItemText (i), presets[static_cast<size_t> (i)].name);
    }

    juce::StringArray headings;
    // The headings are found by walking the root menu, since getNumItems skips them.
    for (juce::PopupMenu::MenuItemIterator it (*panel->presetCombo.getRootMenu()); it.next();)
        if (it.getItem().isSectionHeader)
            headings.add (it.getItem().text);
    ASSERT_EQ (headings.size(), 12);
    // The first heading is checked as a literal, then each is built from group name, separator and
    // groupInfo.
    EXPECT_EQ (headings[0], u ("ROBOT  ·  Raka, kalla maskinröster"));
    for (int g = 0; g < 12; ++g)
    {
        const auto& group = borvinge::presetGroups()[g];
        EXPECT_EQ (headings[g], group + u ("  ·  ") + borvinge::groupInfo (group));
        EXPECT_EQ (panel->groupTabs[g]->getName(), group);
        EXPECT_EQ (panel->groupTabs[g]->getTooltip(), borvinge::groupInfo (group));
        // Tabs do not toggle themselves when clicked; the panel sets their state from the group it
        // shows.
        EXPECT_FALSE (panel->groupTabs[g]->getClickingTogglesState());
    }
}

TEST_F (BuiltPanel, ControlsAreBoundAndColoured)
{
    const auto* defs = borvinge::paramDefs();
    int knobCount = 0, boxCount = 0;
    for (int row = 0; row < borvinge::kNumParams; ++row)
    {
        const auto r = static_cast<size_t> (row);
        const auto kind = defs[row].kind;
        // Float and Int parameters get a knob and Choice parameters a box, never both.
        EXPECT_EQ (panel->knobs[r] != nullptr, kind == borvinge::Float || kind == borvinge::Int) << row;
        EXPECT_EQ (panel->choiceBoxes[r] != nullptr, kind == borvinge::Choice) << row;
        knobCount += panel->knobs[r] != nullptr;
        if (auto* box = panel->choiceBoxes[r].get())
        {
            ++boxCount;
            // The box lists the same choices, in the same order, as the parameter table.
            ASSERT_EQ (box->getNumItems(), defs[row].numChoices) << row;
            for (int c = 0; c < defs[row].numChoices; ++c)
                EXPECT_EQ (box->getItemText (c), u (defs[row].choices[c]));
            // Bound: the box shows the parameter's current choice.
            EXPECT_EQ (box->getSelectedItemIndex(), juce::roundToInt (processor.rawParams[r]->load())) << row;
        }
    }
    // 37 knobs and 14 boxes make 51 controls; the remaining row, frys, has neither.
    EXPECT_EQ (knobCount, 37);
    EXPECT_EQ (boxCount, 14);
    // One attachment per choice box keeps each box bound to its parameter.
    EXPECT_EQ ((int) panel->choiceAttachments.size(), 14);

    // Arc colours by row; rows not listed here are not checked.
    const std::pair<juce::Colour, std::vector<int>> colours[] = {
        { C::cold, { 4, 5, 7, 8, 9, 10, 24, 25, 27, 28, 29 } },
        { C::sodium, { 11, 14, 15, 16, 17, 19, 20, 30, 31, 32, 33, 35 } },
        { C::concrete, { 36, 37, 38, 40, 41, 42, 44, 45, 46, 47, 48, 49, 50, 51 } },
    };
    for (const auto& [colour, rows] : colours)
        for (int row : rows)
            EXPECT_EQ (panel->knobs[static_cast<size_t> (row)]->slider.findColour (juce::Slider::rotarySliderFillColourId),
                       colour) << "row " << row;

    // sectionDice order is rhythm, pitch, voice, vocoder, effect, matching the dice bounds above.
    const juce::Colour diceColours[] = { C::cold, C::sodium, C::cold, C::sodium, C::concrete };
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ (panel->sectionDice[static_cast<size_t> (n)].colour, diceColours[n]);

    // Help texts, the empty one of the octave knob, and double-click to the table default.
    auto& vol = panel->knobs[borvinge::row::vol]->slider;
    EXPECT_EQ (vol.getTooltip(), u ("Volym"));
    // The octave knob is the only one checked for an empty tooltip.
    EXPECT_EQ (panel->knobs[borvinge::row::oct]->slider.getTooltip(), juce::String());
    EXPECT_EQ (panel->choiceBoxes[borvinge::row::tone]->getTooltip(), u ("Megafon, telefon, radio eller plåtrör"));
    EXPECT_EQ (panel->knobs[borvinge::row::hits]->label, u ("TRÄFFAR"));
    EXPECT_TRUE (vol.isDoubleClickReturnEnabled());
    // Double-clicking vol returns it to 0 and gate to 0.85.
    EXPECT_DOUBLE_EQ (vol.getDoubleClickReturnValue(), 0.0);
    EXPECT_NEAR (panel->knobs[borvinge::row::gate]->slider.getDoubleClickReturnValue(), 0.85, 1e-6);

    // The freeze button is a toggle bound to "frys".
    EXPECT_TRUE (panel->freezeButton.getClickingTogglesState());
    // With synchronous notification the attachment writes the parameter at once, so it reads above
    // 0.5 without a message loop.
    panel->freezeButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_GT (processor.apvts.getRawParameterValue ("frys")->load(), 0.5f);
}

TEST_F (BuiltPanel, TextBoxKeyboardAndChildOrder)
{
    const auto font = panel->textBox.getFont();
    // A 22-point bold monospaced font on a single line.
    EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultMonospacedFontName());
    EXPECT_FLOAT_EQ (font.getHeight(), 22.0f);
    EXPECT_TRUE (font.isBold());
    EXPECT_FALSE (panel->textBox.isMultiLine());
    EXPECT_EQ (panel->textBox.getText(), processor.currentText);
    EXPECT_EQ (panel->textBox.findColour (juce::TextEditor::highlightColourId), C::sodium.withAlpha ((juce::uint8) 0x4c));
    EXPECT_EQ (panel->textBox.findColour (juce::CaretComponent::caretColourId), C::cold);
    EXPECT_EQ (panel->textBox.getTextToShowWhenEmpty(), u ("skriv här..."));

    auto& keys = panel->keyboard;
    // Keys 24 to 108, with middle C shown in octave 3.
    EXPECT_EQ (keys.getRangeStart(), 24);
    EXPECT_EQ (keys.getRangeEnd(), 108);
    EXPECT_EQ (keys.getOctaveForMiddleC(), 3);
    // The keyboard does not take focus when clicked.
    EXPECT_FALSE (keys.getWantsKeyboardFocus());
    EXPECT_EQ (keys.findColour (juce::MidiKeyboardComponent::whiteNoteColourId), juce::Colour (0xffd5e2da));
    EXPECT_EQ (keys.findColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId),
               C::sodium.withAlpha ((juce::uint8) 0x4c));

    // Front-to-back order: later children lie in front, the about overlay over everything.
    std::vector<const juce::Component*> expected = { &panel->prevButton, &panel->nextButton, &panel->undoButton,
                                                      &panel->presetCombo, &panel->groupDice };
    // Tabs follow the undo and preset controls, in group order.
    for (auto* tab : panel->groupTabs)
        expected.push_back (tab);
    for (const juce::Component* c : { (juce::Component*) &panel->presetList, (juce::Component*) &panel->textBox,
                                      (juce::Component*) &panel->wordDiceButton, (juce::Component*) &panel->freezeButton,
                                      (juce::Component*) &panel->rhythmRow })
        expected.push_back (c);
    // Parameter controls come in row order, skipping the row without one.
    for (int row = 0; row < borvinge::kNumParams; ++row)
        if (auto* c = control (row))
            expected.push_back (c);
    for (auto& dice : panel->sectionDice)
        expected.push_back (&dice);
    expected.push_back (&panel->keyboard);
    expected.push_back (&panel->aboutOverlay);

    std::vector<const juce::Component*> children;
    // The tooltip window is a child too but is left out of the expected order.
    for (auto* child : panel->getChildren())
        if (child != &panel->tooltipWindow)
            children.push_back (child);
    EXPECT_EQ (children, expected);
    // The overlay is last in the order, so it lies over everything, and it starts hidden.
    EXPECT_FALSE (panel->aboutOverlay.isVisible());
}
