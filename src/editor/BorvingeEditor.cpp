#include "editor/BorvingeEditor.h"

#include "editor/BorvingeColours.h"
#include "language/Sprak.h"
#include "processor/PluginProcessor.h"

namespace
{
// The arrows and å ä ö need a typeface that has them. The framework picks its own default
// sans-serif typeface on Linux, which need not be one that does; DejaVu Sans, which a fresh
// machine gets with the install step, has every glyph the panel draws.
void preferGlyphCompleteTypeface()
{
   #if JUCE_LINUX || JUCE_BSD
    static const bool installed = juce::Font::findAllTypefaceNames().contains ("DejaVu Sans");
    if (installed)
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName ("DejaVu Sans");
   #endif
}
} // namespace

BorvingeEditor::BorvingeEditor (BorvingeProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p), languageButton ("SV | EN")
{
    preferGlyphCompleteTypeface();

    languageButton.setTooltip ("Svenska / English");
    languageButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // The stored choice wins; with none, the computer's language decides. Nothing is written here.
    sprak::lage() = sprak::valjSprak();
    sprak::laddat() = true;

    byggPanel();

    languageButton.accent = BorvingeColours::sodium;
    languageButton.onClick = [this] { switchLanguage(); };
    addAndMakeVisible (languageButton);

    setSize (kWidth, kHeight);
}

BorvingeEditor::~BorvingeEditor() = default;

void BorvingeEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff121314));
}

void BorvingeEditor::resized()
{
    if (panel != nullptr)
        panel->setBounds (0, 0, getWidth(), getHeight());
    languageButton.setBounds (240, 50, 38, 14);
}

void BorvingeEditor::byggPanel()
{
    if (panel != nullptr)
    {
        // Typing not yet handed to the processor would die with the old panel.
        panel->flushPendingText();
        panel.reset();
    }

    panel = std::make_unique<BorvingePanel> (processor);
    sprak::oversattAllt (*panel);
    addAndMakeVisible (*panel);

    languageButton.toFront (false);
    languageButton.repaint();

    if (getWidth() > 0)
        resized();
}

void BorvingeEditor::switchLanguage()
{
    const bool english = ! sprak::lage();
    sprak::lage() = english;
    sprak::laddat() = true;

    sprak::sparaSprak (english);

    // The click handler runs inside the old panel's world; the rebuild happens later, and only
    // when the editor still exists then.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<BorvingeEditor> (this)]
    {
        if (safe != nullptr)
            safe->byggPanel();
    });
}
