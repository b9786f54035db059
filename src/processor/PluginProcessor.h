#pragma once

#include "engine/Engine.h"
#include "engine/Phrase.h"
#include "engine/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

// The plug-in object. It is the only place where the message thread and the audio thread meet:
// apart from the framework's parameter values and keyboard state, they share a handful of atomics
// and one spin lock that the audio thread only ever tries.
class BorvingeProcessor : public juce::AudioProcessor
{
public:
    BorvingeProcessor();
    ~BorvingeProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Makes `text` the current text and hands its phrase to the audio thread (message thread).
    void setText (const juce::String& text, bool undoable);
    // Appends a snapshot of the current state to undoHistory (message thread).
    void pushUndo();
    // Restores the newest snapshot of undoHistory and drops it; takes no snapshot itself.
    void undo();
    // Loads factory preset `index`; an index outside the bank does nothing (message thread).
    void loadPreset (int index);
    // Group of the current factory preset, else the stored "group", else "ROBOT".
    juce::String currentGroup() const;
    // The word dice's phrase: an opening and a verb, maybe " - " and an ending, finished in one of
    // four ways; in the language "lang" holds, not the interface's. Draws 4 or 5 times from
    // `random` (message thread).
    juce::String randomText();

    // Plain values of every row as loading factory preset `index` sets them, "vol" with the
    // preset's level trim; the table defaults for an index outside the bank.
    static std::array<float, borvinge::kNumParams> presetPlainValues (int index);

    // What a group dice roll made of which presets: `first` and `second` are the two parents
    // (equal when the group holds a single preset, which is then simply loaded; -1 when the group
    // holds none and nothing happened), `point` the blend position from `first` (0) to `second`
    // (1) and `textFrom` the parent whose text and language the sound took.
    struct SoundBlend
    {
        int first = -1;
        int second = -1;
        float point = 0.0f;
        int textFrom = -1;
    };

    // The group dice (message thread): one undo snapshot, then a new sound from two different
    // presets of `group` drawn from `random`. Float rows are interpolated at one random point;
    // the whole-number rows come each from one parent, "lang" from the parent whose text is
    // taken. "vol" blends the parents' loaded levels, trims included, so the result sits between
    // two levels the bank has already balanced. The sound is reset as on a preset load and then
    // counts as no factory preset of `group`.
    SoundBlend blendGroup (const juce::String& group);

    // A section dice (message thread): one undo snapshot, then each of `rows` gets a value drawn
    // uniformly from its range (Float) or over its whole values (Int, Choice), in the order given.
    // "lang", "play", "input", "vol" and the Bool row are never changed, nor a row outside the
    // table or one given twice; with nothing left to change nothing happens. The sound then counts
    // as no factory preset of the current group. Returns whether it changed anything.
    bool randomiseRows (const std::vector<int>& rows);

    juce::AudioProcessorValueTreeState apvts;
    juce::MidiKeyboardState keyboardState;
    std::atomic<int32_t> currentPreset { -1 };
    std::atomic<int32_t> textVersion { 0 };
    int32_t soundVersion = 0;
    std::atomic<float> outputPeak { 0.0f };
    std::atomic<float> limiterReduction { 0.0f };
    borvinge::Engine engine;
    std::array<std::atomic<float>*, borvinge::kNumParams> rawParams {};
    std::atomic<bool> resetRequested { false };
    std::deque<juce::MemoryBlock> undoHistory;
    juce::Random random;
    juce::String currentText;
    borvinge::PhraseLabels phraseLabels;
    std::unique_ptr<borvinge::Phrase> scratchPhrase;
    std::unique_ptr<borvinge::Phrase> pendingPhrase;
    std::unique_ptr<borvinge::Phrase> livePhrase;
    juce::SpinLock phraseLock;
    std::atomic<bool> phraseReady { false };
    bool phraseEnglish = false;

    static constexpr int kMaxUndo = 30;

private:
    static BusesProperties makeBuses();
    // Makes `text` the current text, parses it in the language "lang" now holds and hands the
    // phrase over; no early return and no undo snapshot.
    void handOverText (const juce::String& text);
    // Sets every parameter to its plain value in table order through the parameter objects, so
    // the host, the attachments and the raw values all follow.
    void setAllParameters (const std::array<float, borvinge::kNumParams>& plainValues);
    // Reads a state blob back; a blob that is not entirely well formed changes nothing.
    bool restoreState (const void* data, int sizeInBytes);
    // Copies the scratch phrase to the pending one under the lock and announces it.
    void handOverScratchPhrase();
    // Audio side of the hand-over: adopts the pending phrase when the lock is free at once.
    void adoptPendingPhrase() noexcept;
    float rawValue (int row) const noexcept { return rawParams[static_cast<size_t> (row)]->load(); }
    // Sets one parameter to a plain value inside a change gesture, so a host records it as an edit.
    void setParameterAsEdit (int row, float plain);
    // Marks the sound as made by a dice: no factory preset is current, the display counts it as
    // `group`, and the editor's preset display refreshes.
    void adoptUnlistedSound (const juce::String& group);

    // The block's MIDI with the on-screen keyboard merged in; its storage is reserved in
    // prepareToPlay so the audio thread does not grow it.
    juce::MidiBuffer blockMidi;
    // Largest block walked in one piece (the prepared block size); 0 until prepareToPlay.
    int preparedBlockSize = 0;
    // Second channel for the effects chain when the host hands over a single one.
    std::vector<float> spareChannel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BorvingeProcessor)
};
