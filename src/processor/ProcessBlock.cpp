#include "processor/PluginProcessor.h"

void BorvingeProcessor::prepareToPlay (double, int) {}
void BorvingeProcessor::releaseResources() {}

void BorvingeProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    adoptPendingPhrase();
    resetRequested.exchange (false);
    midi.clear();
    buffer.clear();
}
