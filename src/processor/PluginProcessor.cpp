/*
 * Builds the plug-in object: stereo buses, the parameter tree, three phrase buffers and the
 * program interface over the factory presets. Text reaches the audio thread in three stages.
 * handOverText parses into the scratch phrase. handOverScratchPhrase copies that into the pending
 * phrase under phraseLock and raises phraseReady. adoptPendingPhrase, on the audio thread, copies
 * pending into live only when it gets the lock at once.
 */
#include "processor/PluginProcessor.h"

#include "editor/BorvingeEditor.h"
#include "engine/PhraseParser.h"
#include "presets/Preset.h"
#include "processor/ParamLayout.h"

#include <limits>

juce::AudioProcessor::BusesProperties BorvingeProcessor::makeBuses()
{
    return juce::AudioProcessor::BusesProperties()
        .withInput (juce::String::fromUTF8 ("Ingång"), juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

BorvingeProcessor::BorvingeProcessor()
    : juce::AudioProcessor (makeBuses()),
      apvts (*this, nullptr, "BORVINGE", borvinge::createLayout())
{
    // rawParams holds each row's atomic in table order, so rawValue(row) indexes by table row;
    // this must run before loadPreset, which reads "lang" through it.
    for (int i = 0; i < borvinge::kNumParams; ++i)
        rawParams[static_cast<size_t> (i)] = apvts.getRawParameterValue (borvinge::paramDefs()[i].id);

    scratchPhrase = std::make_unique<borvinge::Phrase>();
    pendingPhrase = std::make_unique<borvinge::Phrase>();
    livePhrase = std::make_unique<borvinge::Phrase>();
    // Each phrase starts empty, so the live one is usable before the first hand-over.
    borvinge::makeEmptyPhrase (*scratchPhrase);
    borvinge::makeEmptyPhrase (*pendingPhrase);
    borvinge::makeEmptyPhrase (*livePhrase);

    random.setSeedRandomly();

    // loadPreset takes an undo snapshot before it applies the preset, which the next line
    // discards.
    loadPreset (0);
    undoHistory.clear(); // start-up leaves no undo step
}

BorvingeProcessor::~BorvingeProcessor()
{
    livePhrase.reset();
    pendingPhrase.reset();
    scratchPhrase.reset();
}

const juce::String BorvingeProcessor::getName() const { return "BORVINGE"; }
double BorvingeProcessor::getTailLengthSeconds() const { return std::numeric_limits<double>::infinity(); }
bool BorvingeProcessor::acceptsMidi() const { return true; }
bool BorvingeProcessor::producesMidi() const { return false; }
bool BorvingeProcessor::isMidiEffect() const { return false; }
bool BorvingeProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* BorvingeProcessor::createEditor()
{
    return new BorvingeEditor (*this);
}

int BorvingeProcessor::getNumPrograms() { return static_cast<int> (borvinge::factoryPresets().size()); }

int BorvingeProcessor::getCurrentProgram()
{
    const int preset = currentPreset.load();
    return preset > 0 ? preset : 0; // no factory preset current reports program 0
}

void BorvingeProcessor::setCurrentProgram (int index) { loadPreset (index); }

const juce::String BorvingeProcessor::getProgramName (int index)
{
    const auto& presets = borvinge::factoryPresets();
    // A negative index converts to a huge unsigned value, so it fails this test too and gets an
    // empty name.
    if (static_cast<size_t> (index) >= presets.size())
        return {};
    const auto& preset = presets[static_cast<size_t> (index)];
    return preset.group + " - " + preset.name;
}

// Factory names are fixed.
void BorvingeProcessor::changeProgramName (int, const juce::String&) {}

bool BorvingeProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;
    // With no input bus at all the layout is accepted; otherwise a disabled, mono or stereo input
    // is.
    if (layouts.inputBuses.isEmpty())
        return true;
    const auto in = layouts.getMainInputChannelSet();
    return in.isDisabled() || in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo();
}

void BorvingeProcessor::setText (const juce::String& text, bool undoable)
{
    const bool wantEnglish = rawValue (borvinge::row::lang) > 0.5f;
    // The language is part of the test, so the same text re-parses after "lang" changes;
    // textVersion of 0 lets the first call through whatever the text.
    if (text == currentText && phraseEnglish == wantEnglish && textVersion.load() > 0)
        return;

    if (undoable)
        pushUndo();

    handOverText (text);
}

void BorvingeProcessor::handOverText (const juce::String& text)
{
    currentText = text;
    phraseEnglish = rawValue (borvinge::row::lang) > 0.5f;
    borvinge::parsePhrase (currentText, phraseEnglish, *scratchPhrase, &phraseLabels);
    handOverScratchPhrase();
}

void BorvingeProcessor::handOverScratchPhrase()
{
    {
        const juce::SpinLock::ScopedLockType lock (phraseLock);
        *pendingPhrase = *scratchPhrase;
        phraseReady = true;
    }
    // Counts hand-overs; it is raised after the lock is released.
    textVersion.fetch_add (1);
}

void BorvingeProcessor::adoptPendingPhrase() noexcept
{
    // When the message thread holds the lock, phraseReady stays true and the next block tries
    // again, so the audio thread never waits.
    if (! phraseReady.load())
        return;
    const juce::SpinLock::ScopedTryLockType lock (phraseLock);
    if (! lock.isLocked())
        return;
    *livePhrase = *pendingPhrase;
    phraseReady = false;
}
