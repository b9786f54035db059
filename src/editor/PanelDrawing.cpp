#include "editor/BorvingePanel.h"

// Placeholder drawing; the frames, meter and list rows follow.
void BorvingePanel::paint (juce::Graphics&) {}
void BorvingePanel::paintListBoxItem (int, juce::Graphics&, int, int, bool) {}
