#include "editor/BorvingePanel.h"

#include "processor/PluginProcessor.h"

// Placeholder bodies; the timer and the handlers follow.
void BorvingePanel::timerCallback() {}
void BorvingePanel::mouseDown (const juce::MouseEvent&) {}
int BorvingePanel::getNumRows() { return shownPresets.size(); }
void BorvingePanel::listBoxItemClicked (int, const juce::MouseEvent&) {}
void BorvingePanel::showGroup (const juce::String& group) { shownGroup = group; }
void BorvingePanel::step (int) {}
void BorvingePanel::presetComboChanged() {}
void BorvingePanel::textChanged() {}
void BorvingePanel::returnPressed() {}
void BorvingePanel::wordDiceClicked() {}
void BorvingePanel::undoClicked() {}
void BorvingePanel::groupDiceClicked() {}
void BorvingePanel::sectionDiceClicked (int) {}
void BorvingePanel::flushPendingText()
{
    if (textPending)
    {
        processor.setText (textBox.getText(), true);
        textPending = false;
    }
}
