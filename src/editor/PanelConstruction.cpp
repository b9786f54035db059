#include "editor/BorvingePanel.h"

#include "language/Sprak.h"
#include "processor/PluginProcessor.h"

// Placeholder construction; the full build of the panel follows.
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
    setSize (1200, 780);
}

BorvingePanel::~BorvingePanel()
{
    setLookAndFeel (nullptr);
    presetList.setModel (nullptr);
}
