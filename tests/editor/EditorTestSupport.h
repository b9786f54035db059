#pragma once

#include "../language/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

// Paints a component (and its children) into a fresh image, on top of `background`.
juce::Image render (juce::Component& c, juce::Colour background = juce::Colours::transparentBlack);
// Paints with a free drawing function into a fresh image.
juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                    juce::Colour background = juce::Colours::transparentBlack);
// Writes the image as build/test-artefacts/<name>.png.
void saveArtefact (const juce::Image& image, const juce::String& name);

// Largest difference of the colour channels (alpha included).
int colourDistance (juce::Colour a, juce::Colour b);
// `top` with its own alpha composited over the opaque colour `under`.
juce::Colour over (juce::Colour top, juce::Colour under);
// Number of pixels in `area` within `tolerance` of `colour`.
int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance);
// Horizontal extent [first, last] of pixels in `area` within `tolerance` of `colour`; {-1, -1} when none.
std::pair<int, int> extentNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance);

#define EXPECT_PIXEL(image, x, y, colour, tolerance)                                                  \
    EXPECT_LE (colourDistance ((image).getPixelAt (x, y), colour), tolerance)                        \
        << "pixel (" << (x) << ", " << (y) << ") is " << (image).getPixelAt (x, y).toDisplayString (true) \
        << ", expected " << juce::Colour (colour).toDisplayString (true)
