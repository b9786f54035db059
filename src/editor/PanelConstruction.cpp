/*
 * Builds the panel: the header buttons and the preset combo, one tab per group, the preset list
 * with the panel itself as its model, the text row, one knob or choice box per parameter row, the
 * section dice and the keyboard. Widget hooks are wired to the handlers in PanelBehaviour, which
 * only read and write the processor. The constructor ends by showing the current group, sizing the
 * panel, running one timer tick and starting the 33 ms timer, so the widgets exist before anything
 * reads them. The destructor detaches the look and feel and the list model before the members go.
 */
#include "editor/BorvingePanel.h"

#include "editor/BorvingeColours.h"
#include "editor/GroupInfo.h"
#include "language/Sprak.h"
#include "presets/Preset.h"
#include "processor/PluginProcessor.h"

namespace C = BorvingeColours;

namespace
{
// The Swedish help text of each parameter, in parameter-table order; the translation table holds
// the English forms. The octave knob and the freeze row have none (the freeze button brings its
// own tooltip).
constexpr const char* kParamHelp[borvinge::kNumParams] = {
    /*  0 lang     */ "Vilket språk texten läses på",
    /*  1 play     */ "Takt: följer Bitwig (eller håll en tangent). Fras: varje tangent startar texten. Tangent: varje tangent säger nästa stavelse och håller vokalen.",
    /*  2 rytm     */ "Rak: en stavelse per steg. Euklid: utspridda träffar. Stamning: upprepar stavelser. Baklänges. Slump: blandar orden. Fråga/svar: varannan gång högre.",
    /*  3 div      */ "Hur långa stegen är",
    /*  4 hits     */ "Euklid: antal träffar...",
    /*  5 steps    */ "...av så här många steg",
    /*  6 bars     */ "Texten börjar om var så här många takter. Fri: texten loopar så fort den är slut.",
    /*  7 swing    */ "Varannat steg kommer lite senare",
    /*  8 gate     */ "Hur länge varje stavelse låter (kort = staccato)",
    /*  9 stammer  */ "Chans att en stavelse upprepas",
    /* 10 taltempo */ "Hur snabbt konsonanterna sägs",
    /* 11 root     */ "Grundton när inga tangenter hålls",
    /* 12 melody   */ "Rak: samma ton. Prat: talmelodi. Arp: upp eller ner. Studs: oktavhopp. Slump: toner ur skalan.",
    /* 13 scale    */ "Skalan som melodin och autotunen håller sig till",
    /* 14 autotune */ "0 = naturligt glid. 100 = knivskarpa, trappiga toner.",
    /* 15 glide    */ "Hur snabbt tonen glider mellan stavelser",
    /* 16 vibrato  */ "Vibrato som kommer in efter en stund",
    /* 17 oct      */ "",
    /* 18 kor      */ "Fler röster: oktav, kvint, ackord. Tangenter = ackordet du håller.",
    /* 19 kormix   */ "Hur starka körens extra röster är",
    /* 20 spread   */ "Rösterna svävar isär i stereo",
    /* 21 input    */ "Text: talmotorn. Mik / spår: ljud in i pluginet (sidokedja i Bitwig) går genom vocodern med tonföljning.",
    /* 22 route    */ "Direkt: rösten formas av munnen (talkbox, robot). Vocoder: rösten styr en synth genom banden.",
    /* 23 source   */ "Vad som låter i munnen. Surr: röst. Fyrkant: chip. Supersåg: talkbox och rave. Brus: viskning. Puls: nasal.",
    /* 24 formant  */ "Munnens storlek. Ner = monster, upp = chipmunk.",
    /* 25 flfo     */ "Munnen öppnas och stängs i takt (wah)",
    /* 26 flfodiv  */ "Hur snabbt munnen rör sig",
    /* 27 breath   */ "Andning och viskning i rösten",
    /* 28 bright   */ "Mörk eller ljus röst",
    /* 29 sharp    */ "Mjuk (bred) eller robotskarp (smal) resonans",
    /* 30 bands    */ "Antal vocoderband. Få = grovt 80-tal. Många = tydliga ord.",
    /* 31 react    */ "Hur snabbt banden följer rösten",
    /* 32 bandrytm */ "Banden tänds och släcks i takt",
    /* 33 bandhits */ "Hur många av 16 steg banden är tända",
    /* 34 frys     */ "",
    /* 35 sibilans */ "S, T och K rakt igenom, så att orden hörs",
    /* 36 ring     */ "Ringmodulator: metallisk dalek-röst",
    /* 37 ringhz   */ "Ringmodulatorns ton",
    /* 38 crush    */ "Bitkross: gamla datorer",
    /* 39 tone     */ "Megafon, telefon, radio eller plåtrör",
    /* 40 tonemix  */ "Hur mycket av luren",
    /* 41 korn     */ "Små bitar av ljudet strös ut runt omkring",
    /* 42 ekomix   */ "Eko i takt",
    /* 43 ekodiv   */ "Ekots tid",
    /* 44 ekofb    */ "Hur många gånger ekot upprepas (har tak, skenar aldrig)",
    /* 45 rummix   */ "Rumsklang",
    /* 46 rumsize  */ "Rummets storlek",
    /* 47 shimmer  */ "Rummet växer en oktav uppåt",
    /* 48 plat     */ "Plåtväggar som skramlar, som på Docklands",
    /* 49 width    */ "Bredare stereo",
    /* 50 drive    */ "Mättnad",
    /* 51 vol      */ "Volym",
};

// The rotary fill of every knob, by the section colour of its parameter row.
enum class KnobTint { cold, sodium, concrete };

// Pairs a parameter row index with its knob tint; the row must be below kNumParams, since it
// indexes the knobs array without a check.
struct KnobColour
{
    int row;
    KnobTint tint;
};

// A row missing from this list, or listed but holding no knob, keeps the look and feel's default
// rotary fill.
constexpr KnobColour kKnobColours[] = {
    { 4, KnobTint::cold },      { 5, KnobTint::cold },      { 7, KnobTint::cold },
    { 8, KnobTint::cold },      { 9, KnobTint::cold },      { 10, KnobTint::cold },
    { 24, KnobTint::cold },     { 25, KnobTint::cold },     { 27, KnobTint::cold },
    { 28, KnobTint::cold },     { 29, KnobTint::cold },
    { 11, KnobTint::sodium },   { 14, KnobTint::sodium },   { 15, KnobTint::sodium },
    { 16, KnobTint::sodium },   { 17, KnobTint::sodium },   { 19, KnobTint::sodium },
    { 20, KnobTint::sodium },   { 30, KnobTint::sodium },   { 31, KnobTint::sodium },
    { 32, KnobTint::sodium },   { 33, KnobTint::sodium },   { 35, KnobTint::sodium },
    { 36, KnobTint::concrete }, { 37, KnobTint::concrete }, { 38, KnobTint::concrete },
    { 40, KnobTint::concrete }, { 41, KnobTint::concrete }, { 42, KnobTint::concrete },
    { 44, KnobTint::concrete }, { 45, KnobTint::concrete }, { 46, KnobTint::concrete },
    { 47, KnobTint::concrete }, { 48, KnobTint::concrete }, { 49, KnobTint::concrete },
    { 50, KnobTint::concrete }, { 51, KnobTint::concrete },
};

// The switch covers every tint; the final return is reached only for a value outside the enum.
juce::Colour colourOf (KnobTint tint)
{
    switch (tint)
    {
        case KnobTint::cold:     return C::cold;
        case KnobTint::sodium:   return C::sodium;
        case KnobTint::concrete: return C::concrete;
    }
    return C::sodium;
}
} // namespace

// The keyboard shares the processor's keyboard state, so keys clicked here reach the processor and
// notes it holds light up here. The tooltip window serves every child and waits 700 ms before it
// shows a tip.
BorvingePanel::BorvingePanel (BorvingeProcessor& p)
    : processor (p),
      groupDice (sprak::tr ("SLUMPA: blandar två ljud ur gruppen till ett nytt")),
      rhythmRow (p),
      sectionDice { { DiceButton (sprak::tr ("Slumpa RYTM")), DiceButton (sprak::tr ("Slumpa TONHÖJD")),
                      DiceButton (sprak::tr ("Slumpa RÖST")), DiceButton (sprak::tr ("Slumpa VOCODER")),
                      DiceButton (sprak::tr ("Slumpa EFFEKT")) } },
      keyboard (p.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard),
      tooltipWindow (this, 700),
      aboutOverlay ("BORVINGE", sprak::tr ("Röstmaskin: text, vocoder, talkbox och autotune") + " · v0.2")
{
    // Children without a look and feel of their own use their parent's, so setting it here styles
    // every control added below.
    setLookAndFeel (&lnf);

    // The header.
    prevButton.setButtonText (sprak::tr ("◀"));
    nextButton.setButtonText (sprak::tr ("▶"));
    undoButton.setButtonText (sprak::tr ("ÅNGRA"));
    // The lambdas capture `this`; the buttons are members, so they never outlive the panel.
    prevButton.onClick = [this] { step (-1); };
    nextButton.onClick = [this] { step (+1); };
    undoButton.onClick = [this] { undoClicked(); };
    undoButton.setTooltip (sprak::tr ("Backar senaste tärningsslaget, ljudbytet eller texten"));
    addAndMakeVisible (prevButton);
    addAndMakeVisible (nextButton);
    addAndMakeVisible (undoButton);
    addAndMakeVisible (presetCombo);

    // Every factory preset under a heading of its group; item id = preset index + 1, so 0 stays
    // "nothing selected".
    presetCombo.setJustificationType (juce::Justification::centredLeft);
    // Cleared without notification, and onChange is only assigned after the fill, so building the
    // list loads no preset.
    presetCombo.clear (juce::dontSendNotification);
    {
        const auto& presets = borvinge::factoryPresets();
        juce::String previousGroup;
        for (int i = 0; i < (int) presets.size(); ++i)
        {
            const auto& preset = presets[static_cast<size_t> (i)];
            // A heading goes in whenever the group changes from the previous preset, so a group
            // split across the bank gets one heading per run: groups A, A, B, A give headings A,
            // B, A.
            if (preset.group != previousGroup)
                presetCombo.addSectionHeading (preset.group + sprak::tr ("  ·  ") + borvinge::groupInfo (preset.group));
            previousGroup = preset.group;
            // Id i + 1 is what `presetComboChanged` turns back into preset index id - 1.
            presetCombo.addItem (preset.name, i + 1);
        }
    }
    presetCombo.onChange = [this] { presetComboChanged(); };

    groupDice.colour = C::sodium;
    groupDice.onClick = [this] { groupDiceClicked(); };
    addAndMakeVisible (groupDice);

    // The group tabs keep the group's name as their component name: the language pass changes
    // only the shown text, and the tab that is on is found by name.
    for (const auto& group : borvinge::presetGroups())
    {
        // The component name keeps the untranslated group, and the lambda captures that same
        // string by value.
        auto* tab = groupTabs.add (new juce::TextButton (group));
        tab->setButtonText (group);
        // Only `showGroup` sets a tab's toggle state, so a click cannot switch the lit tab off.
        tab->setClickingTogglesState (false);
        tab->onClick = [this, group] { showGroup (group); };
        tab->setTooltip (borvinge::groupInfo (group));
        addAndMakeVisible (tab);
    }

    // The list asks this panel for its row count and painting; `shownPresets` is still empty here
    // and is filled by the `showGroup` call at the end.
    presetList.setModel (this);
    presetList.setRowHeight (24);
    presetList.updateContent();
    presetList.setColour (juce::ListBox::backgroundColourId, C::panel);
    presetList.setOutlineThickness (0);
    addAndMakeVisible (presetList);

    // The text row.
    textBox.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 22.0f, juce::Font::bold));
    textBox.setColour (juce::TextEditor::backgroundColourId, C::ground);
    textBox.setColour (juce::TextEditor::textColourId, C::sodium);
    textBox.setColour (juce::TextEditor::outlineColourId, C::line2);
    textBox.setColour (juce::TextEditor::focusedOutlineColourId, C::sodium);
    textBox.setColour (juce::TextEditor::highlightColourId, C::sodium.withAlpha ((juce::uint8) 0x4c));
    textBox.setColour (juce::CaretComponent::caretColourId, C::cold);
    textBox.setIndents (10, 8);
    // A single line; with the next call, Return fires onReturnKey, which hands the text over at
    // once, instead of adding a newline.
    textBox.setMultiLine (false, false);
    textBox.setReturnKeyStartsNewLine (false);
    textBox.setSelectAllWhenFocused (false);
    textBox.setTextToShowWhenEmpty (sprak::tr ("skriv här..."), C::muted);
    // Set without notification and before onTextChange is assigned, so the initial text does not
    // start the typing debounce.
    textBox.setText (processor.currentText, false);
    // Each keystroke resets the debounce counter that the timer counts up.
    textBox.onTextChange = [this] { textChanged(); };
    textBox.onReturnKey = [this] { returnPressed(); };
    textBox.setTooltip (sprak::tr ("Skriv text. Tecken:  -  paus   *  stamning   ~  dra ut   !  hårt   ?  fråga"));
    addAndMakeVisible (textBox);

    wordDiceButton.setButtonText (sprak::tr ("ORD-TÄRNING"));
    wordDiceButton.setTooltip (sprak::tr ("Hittar på en ny techno-fras"));
    wordDiceButton.onClick = [this] { wordDiceClicked(); };
    addAndMakeVisible (wordDiceButton);

    // The language pass translates this text along with every other button text.
    freezeButton.setButtonText ("FRYS");
    // The button toggles itself, and the attachment keeps that toggle and the "frys" parameter in
    // step in both directions.
    freezeButton.setClickingTogglesState (true);
    freezeButton.setTooltip (sprak::tr ("Rösten fastnar på nästa vokal och ligger kvar tills du släpper FRYS"));
    freezeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        processor.apvts, "frys", freezeButton);
    addAndMakeVisible (freezeButton);
    addAndMakeVisible (rhythmRow);

    // One control per parameter row, bound by the row's id.
    const auto* defs = borvinge::paramDefs();
    // Float and Int rows get a Knob, Choice rows a ComboBox; a row of any other kind leaves both
    // slots null, which the fading code in the timer checks for.
    for (int i = 0; i < borvinge::kNumParams; ++i)
    {
        const auto& def = defs[i];
        const auto index = static_cast<size_t> (i);
        // getParameter gives nullptr for an unknown id, in which case the double-click default is
        // not set.
        auto* parameter = processor.apvts.getParameter (def.id);

        if (def.kind == borvinge::Float || def.kind == borvinge::Int)
        {
            auto knob = std::make_unique<Knob>();
            knob->label = sprak::tr (def.label);
            knob->attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
                processor.apvts, def.id, knob->slider);
            // getDefaultValue is normalised 0..1 and convertFrom0to1 maps it into the parameter's
            // range: on a linear 0..100 range, 0.5 becomes 50.
            if (parameter != nullptr)
                knob->slider.setDoubleClickReturnValue (
                    true, (double) parameter->convertFrom0to1 (parameter->getDefaultValue()));
            // The help text is picked by the same index as the parameter table, so both tables
            // must keep the same order.
            knob->slider.setTooltip (sprak::tr (kParamHelp[i]));
            addAndMakeVisible (*knob);
            knobs[index] = std::move (knob);
        }
        else if (def.kind == borvinge::Choice)
        {
            // Items are filled only when the parameter is an AudioParameterChoice; ids start at 1
            // because 0 means no selection in a ComboBox.
            choiceBoxes[index] = std::make_unique<juce::ComboBox>();
            auto& box = *choiceBoxes[index];
            if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
                for (int c = 0; c < choice->choices.size(); ++c)
                    box.addItem (choice->choices[c], c + 1);
            // Only Choice rows have an attachment, so these are kept in a growing vector rather
            // than indexed by row.
            choiceAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
                processor.apvts, def.id, box));
            addAndMakeVisible (box);
            box.setTooltip (sprak::tr (kParamHelp[i]));
        }
    }

    // Tinting runs after all knobs exist; the check skips rows that hold no knob.
    for (const auto& entry : kKnobColours)
        if (auto& knob = knobs[static_cast<size_t> (entry.row)])
            knob->slider.setColour (juce::Slider::rotarySliderFillColourId, colourOf (entry.tint));

    // Section dice: rhythm, pitch, voice, vocoder, effect.
    const juce::Colour diceColours[5] = { C::cold, C::sodium, C::cold, C::sodium, C::concrete };
    // Dice n gets section n + 1, matching the 1..5 numbering of `sectionDiceClicked`, where 0 is
    // the header.
    for (int n = 0; n < 5; ++n)
    {
        auto& dice = sectionDice[static_cast<size_t> (n)];
        dice.colour = diceColours[n];
        dice.onClick = [this, section = n + 1] { sectionDiceClicked (section); };
        addAndMakeVisible (dice);
    }

    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffd5e2da));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, C::ground);
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, C::line2);
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, C::sodium);
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, C::sodium.withAlpha ((juce::uint8) 0x4c));
    keyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, juce::Colours::transparentBlack);
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, C::raised);
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, C::sodium);
    // MIDI notes 24 to 108 are shown, and with middle C in octave 3, note 60 is labelled C3.
    keyboard.setAvailableRange (24, 108);
    keyboard.setOctaveForMiddleC (3);
    // Clicking the keyboard never takes key focus away from the text box.
    keyboard.setWantsKeyboardFocus (false);
    addAndMakeVisible (keyboard);

    // Added hidden; a click on the title area in `mouseDown` shows it and brings it to the front.
    addChildComponent (aboutOverlay);

    // With `shownGroup` already set, the first tick does not rebuild the list unless the group has
    // changed.
    showGroup (processor.currentGroup());
    // Setting the size triggers `resized`, which lays out every widget built above.
    setSize (1200, 780);
    // The display is current before the first tick.
    timerCallback();
    // About 30 ticks a second; the typing debounce and the meter decay are counted in these ticks.
    startTimer (33);
}

BorvingePanel::~BorvingePanel()
{
    // The look and feel is a member of the panel, so the panel drops its reference before that
    // member is destroyed.
    setLookAndFeel (nullptr);
    // Detached here so the list holds no pointer to this panel while the members and bases are
    // torn down.
    presetList.setModel (nullptr);
}
