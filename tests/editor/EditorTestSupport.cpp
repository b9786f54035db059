/*
 * Offscreen painting and pixel probes for the editor tests, plus a global test environment that
 * starts the GUI framework once for the whole run. Both render overloads paint into a new ARGB
 * image filled with the background first. countNear and extentNear scan a rectangle, clipped to
 * the image, and match each pixel against a colour through colourDistance, the largest channel
 * difference. saveArtefact writes the picture as PNG into the artefact directory.
 */
#include "EditorTestSupport.h"

#include <cstdlib>

namespace
{
// Components and fonts need the framework's message thread; the typeface is pinned so that the
// pictures do not depend on which fonts the machine has.
class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The initialiser lives from the first test to the last; TearDown releases it once after
        // every test has run.
        init = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        if (juce::Font::findAllTypefaceNames().contains ("DejaVu Sans"))
            juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName ("DejaVu Sans");
    }
    void TearDown() override { init.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> init;
};

// Registering at static initialisation hands the environment to gtest, which owns it and runs
// SetUp before any test creates a component; the pointer is kept only so that the call runs.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new GuiEnvironment);
} // namespace

juce::Image render (juce::Component& c, juce::Colour background)
{
    return render (c.getWidth(), c.getHeight(), [&c] (juce::Graphics& g) { c.paintEntireComponent (g, false); }, background);
}

juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw, juce::Colour background)
{
    // A zero-sized component still gets a 1 x 1 image, so painting and pixel reads have a valid
    // target, e.g. an overlay sized 0 x 0.
    juce::Image image (juce::Image::ARGB, std::max (width, 1), std::max (height, 1), true);
    juce::Graphics g (image);
    g.fillAll (background);
    draw (g);
    return image;
}

void saveArtefact (const juce::Image& image, const juce::String& name)
{
    const juce::File dir (BORVINGE_TEST_ARTEFACTS);
    dir.createDirectory();
    auto write = [&dir] (const juce::Image& picture, const juce::String& fileName)
    {
        const auto file = dir.getChildFile (fileName);
        // A file output stream opens an existing file at its end, so the old picture is deleted
        // first; otherwise the new PNG would be appended to it.
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (picture, out);
    };
    write (image, name + ".png");
    // Small widgets are also kept four times larger, pixel for pixel, so they can be inspected.
    if (image.getWidth() < 200)
        write (image.rescaled (image.getWidth() * 4, image.getHeight() * 4, juce::Graphics::lowResamplingQuality),
               name + "-x4.png");
}

int colourDistance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
}

juce::Colour over (juce::Colour top, juce::Colour under)
{
    // Blends from `under` toward the opaque `top` by top's alpha: an alpha of 0xe6 (about 0.9)
    // gives nine parts top to one part under.
    return under.interpolatedWith (top.withAlpha (1.0f), top.getFloatAlpha());
}

int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int n = 0;
    // Clipping keeps getPixelAt inside the image; an area wholly outside it counts zero.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (colourDistance (image.getPixelAt (x, y), colour) <= tolerance)
                ++n;
    return n;
}

std::pair<int, int> extentNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int first = -1, last = -1;
    area = area.getIntersection (image.getBounds());
    // Columns form the outer loop and the break leaves a column at its first match, because only x
    // matters: first ends as the leftmost matching column, last as the rightmost.
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (colourDistance (image.getPixelAt (x, y), colour) <= tolerance)
            {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return { first, last };
}
