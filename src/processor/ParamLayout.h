#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace borvinge
{
// Version hint carried by every parameter id.
constexpr int kParamVersionHint = 1;

// The framework's parameter layout made from the table, one parameter per row in row order.
juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

// Skew that puts `centre` at mid travel of min..max, in single precision.
float skewForCentre (float min, float max, float centre) noexcept;
} // namespace borvinge
