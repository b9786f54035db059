#include "processor/PluginProcessor.h"

// The framework's plug-in entry point: every format wrapper creates the processor through it.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BorvingeProcessor();
}
