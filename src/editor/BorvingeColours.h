#pragma once

#include <juce_graphics/juce_graphics.h>

// The twelve colours of the interface. The names do not describe the hues: `sodium` is a bright
// green and `cold` a warm yellow.
namespace BorvingeColours
{
const juce::Colour ground   { 0xff0c100f };
const juce::Colour panel    { 0xff131917 };
const juce::Colour raised   { 0xff1b2320 };
const juce::Colour line     { 0xff25302c };
const juce::Colour line2    { 0xff33403b };
const juce::Colour text     { 0xffdcefe4 };
const juce::Colour muted    { 0xff83968d };
const juce::Colour sodium   { 0xff6dff95 };
const juce::Colour sodiumDk { 0xff3fbf66 };
const juce::Colour cold     { 0xffffd23f };
const juce::Colour coldDk   { 0xffc9a020 };
const juce::Colour concrete { 0xff8fb3c9 };
} // namespace BorvingeColours
