#include "processor/PluginProcessor.h"

#include "engine/PhraseParser.h"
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
    for (int i = 0; i < borvinge::kNumParams; ++i)
        rawParams[static_cast<size_t> (i)] = apvts.getRawParameterValue (borvinge::paramDefs()[i].id);

    scratchPhrase = std::make_unique<borvinge::Phrase>();
    pendingPhrase = std::make_unique<borvinge::Phrase>();
    livePhrase = std::make_unique<borvinge::Phrase>();
    borvinge::makeEmptyPhrase (*scratchPhrase);
    borvinge::makeEmptyPhrase (*pendingPhrase);
    borvinge::makeEmptyPhrase (*livePhrase);

    random.setSeedRandomly();

    // Until the factory bank exists the start-up text is empty; the hand-over still happens so
    // the first block adopts a phrase and performs the reset, as after a preset load.
    setText ({}, false);
    resetRequested = true;
    undoHistory.clear();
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
    return new juce::GenericAudioProcessorEditor (*this);
}

int BorvingeProcessor::getNumPrograms() { return 1; }
int BorvingeProcessor::getCurrentProgram() { return 0; }
void BorvingeProcessor::setCurrentProgram (int) {}
const juce::String BorvingeProcessor::getProgramName (int) { return {}; }
void BorvingeProcessor::changeProgramName (int, const juce::String&) {}

bool BorvingeProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;
    if (layouts.inputBuses.isEmpty())
        return true;
    const auto in = layouts.getMainInputChannelSet();
    return in.isDisabled() || in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo();
}

void BorvingeProcessor::setText (const juce::String& text, bool undoable)
{
    const bool wantEnglish = rawValue (borvinge::row::lang) > 0.5f;
    if (text == currentText && phraseEnglish == wantEnglish && textVersion.load() > 0)
        return;

    if (undoable)
        pushUndo();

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
    textVersion.fetch_add (1);
}

void BorvingeProcessor::adoptPendingPhrase() noexcept
{
    if (! phraseReady.load())
        return;
    const juce::SpinLock::ScopedTryLockType lock (phraseLock);
    if (! lock.isLocked())
        return;
    *livePhrase = *pendingPhrase;
    phraseReady = false;
}
