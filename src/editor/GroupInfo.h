#pragma once

#include <juce_core/juce_core.h>

namespace borvinge
{
// The one-line Swedish description of a preset group, by its exact name; empty for any other
// name. Never translated. Pure, so any thread may call it.
juce::String groupInfo (const juce::String& group);
} // namespace borvinge
