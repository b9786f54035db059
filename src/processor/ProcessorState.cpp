#include "processor/PluginProcessor.h"

void BorvingeProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    state.setProperty ("preset", currentPreset.load(), nullptr);
    state.setProperty ("text", currentText, nullptr);
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void BorvingeProcessor::setStateInformation (const void*, int) {}

void BorvingeProcessor::pushUndo()
{
    juce::MemoryBlock block;
    getStateInformation (block);
    undoHistory.push_back (std::move (block));
    while (undoHistory.size() > static_cast<size_t> (kMaxUndo))
        undoHistory.pop_front();
}
