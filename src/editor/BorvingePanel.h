#pragma once

#include "editor/AboutOverlay.h"
#include "editor/BorvingeLnF.h"
#include "editor/DiceButton.h"
#include "editor/Knob.h"
#include "editor/RhythmRow.h"
#include "engine/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class BorvingeProcessor;

// The one component that fills the editor: preset header, group tabs and list, text row, one
// control per parameter, section dice, meter, keyboard and the about overlay. It never hears from
// the processor; its 33 ms timer polls the processor's counters and atomics instead. Built again
// from scratch whenever the interface language changes. Message thread only.
//
// Construction lives in PanelConstruction.cpp, geometry in PanelLayout.cpp, drawing in
// PanelDrawing.cpp and the timer and handlers in PanelBehaviour.cpp. Members are public so the
// tests can reach every widget they check.
class BorvingePanel : public juce::Component,
                      public juce::Timer,
                      public juce::ListBoxModel
{
public:
    explicit BorvingePanel (BorvingeProcessor& processor);
    ~BorvingePanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    // Shows the presets of `group` in the list and lights its tab.
    void showGroup (const juce::String& group);
    // Loads the previous (-1) or next (+1) preset of the whole bank.
    void step (int direction);

    // Handlers the constructor assigns to the widgets' hooks.
    void presetComboChanged();
    void textChanged();
    void returnPressed();
    void wordDiceClicked();
    void undoClicked();
    void groupDiceClicked();
    void sectionDiceClicked (int section); // 1 rhythm, 2 pitch, 3 voice, 4 vocoder, 5 effect

    // Typed text not yet handed to the processor: hands it over now (the editor calls this before
    // it throws the panel away, so a language switch loses nothing).
    void flushPendingText();

    BorvingeProcessor& processor;
    BorvingeLnF lnf;
    juce::Rectangle<int> titleArea;
    juce::TextButton prevButton;
    juce::TextButton nextButton;
    juce::TextButton undoButton;
    juce::ComboBox presetCombo;
    DiceButton groupDice;
    juce::OwnedArray<juce::TextButton> groupTabs;
    juce::ListBox presetList;
    juce::String shownGroup;
    juce::Array<int> shownPresets;
    juce::TextEditor textBox;
    juce::TextButton wordDiceButton;
    juce::TextButton freezeButton;
    RhythmRow rhythmRow;
    bool textPending = false;
    int32_t textPendingTicks = 0;
    int32_t lastTextVersion = -1;
    std::array<std::unique_ptr<Knob>, borvinge::kNumParams> knobs;
    std::array<std::unique_ptr<juce::ComboBox>, borvinge::kNumParams> choiceBoxes;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> choiceAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> freezeAttachment;
    std::array<DiceButton, 5> sectionDice;
    juce::MidiKeyboardComponent keyboard;
    juce::TooltipWindow tooltipWindow;
    AboutOverlay aboutOverlay;
    juce::Rectangle<int> listFrame, textFrame, voiceFrame, pitchFrame, vocoderFrame, effectFrame, meterArea;
    int32_t lastPreset = -2;
    int32_t lastSoundVersion = -1;
    float meterPeak = 0.0f;
    float meterReduction = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BorvingePanel)
};

// Draws one section frame of the panel: its rounded body, its title at the left of the top band
// and `subtitle` at the right of it (both translated here). Used by `BorvingePanel::paint`.
void drawPanel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, const juce::String& subtitle);
