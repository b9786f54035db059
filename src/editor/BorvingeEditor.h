#pragma once

#include "editor/BorvingePanel.h"
#include "editor/Knapp.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class BorvingeProcessor;

// The window content: the main panel, which fills it, and the language button on top of it. The
// editor decides the interface language when it is created and throws the panel away and builds
// it again whenever the user switches the language. Message thread only.
class BorvingeEditor : public juce::AudioProcessorEditor
{
public:
    explicit BorvingeEditor (BorvingeProcessor& processor);
    ~BorvingeEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Builds a fresh main panel in place of the current one.
    void byggPanel();

    BorvingeProcessor& processor;
    std::unique_ptr<BorvingePanel> panel;
    sprak::Knapp languageButton;

    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 780;

private:
    // Flips the interface language, stores it and queues the rebuild of the panel.
    void switchLanguage();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BorvingeEditor)
};
