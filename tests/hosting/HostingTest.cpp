// Loads the built VST3 and LV2 binaries through the framework's own hosting classes and checks
// what a host sees: the scanned description, the instance's shape, sound from a held chord, the
// reported latency and a state round trip between two instances.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr int kExpectedParameters = 52;
constexpr int kExpectedPrograms = 205;
constexpr int kExpectedLatencySamples = 72;
const char* const kLv2Uri = "https://trummelvex.invalid/plugins/borvinge";

enum class Format
{
    vst3,
    lv2
};

std::string formatName (Format format) { return format == Format::vst3 ? "VST3" : "LV2"; }

std::unique_ptr<juce::AudioPluginFormat> makeFormat (Format format)
{
    if (format == Format::vst3)
        return std::make_unique<juce::VST3PluginFormat>();
    return std::make_unique<juce::LV2PluginFormat>();
}

juce::File vst3Bundle() { return juce::File (BORVINGE_VST3_BINARY_DIR).getParentDirectory().getParentDirectory(); }
juce::File lv2Bundle() { return juce::File (BORVINGE_LV2_BUNDLE); }

// An LV2 plug-in is named by its URI once its bundle is known to the host; a VST3 plug-in by
// its bundle's path.
juce::String scanIdentifier (Format format, juce::AudioPluginFormat& pluginFormat)
{
    if (format == Format::vst3)
        return vst3Bundle().getFullPathName();

    const auto found = pluginFormat.searchPathsForPlugins (juce::FileSearchPath (lv2Bundle().getParentDirectory().getFullPathName()),
                                                           false,
                                                           false);
    return found.contains (kLv2Uri) ? juce::String (kLv2Uri) : juce::String();
}

struct RenderFacts
{
    bool allFinite = true;
    float peak = 0.0f;
    double firstSecondRmsDb = -400.0;
    double lastSecondRmsDb = -400.0;
};

// The wrappers add parameters of their own next to the plug-in's: a bypass switch in both
// formats, and in VST3 a program selector and the stand-ins for MIDI controllers.
struct ParameterCounts
{
    int own = 0;
    int bypass = 0;
    int programSelector = 0;
    int midiControllers = 0;
};

ParameterCounts classifyParameters (juce::AudioPluginInstance& instance)
{
    ParameterCounts counts;
    for (auto* parameter : instance.getParameters())
    {
        const auto name = parameter->getName (64);
        if (parameter == instance.getBypassParameter())
            ++counts.bypass;
        else if (name.startsWith ("MIDI CC ") && ! parameter->isAutomatable())
            ++counts.midiControllers;
        else if (name == "Program")
            ++counts.programSelector;
        else
            ++counts.own;
    }
    return counts;
}

double toDb (double gain) { return gain > 0.0 ? 20.0 * std::log10 (gain) : -400.0; }

class HostingTest : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (vst3Bundle().isDirectory()) << vst3Bundle().getFullPathName();
        ASSERT_TRUE (lv2Bundle().isDirectory()) << lv2Bundle().getFullPathName();

        pluginFormat = makeFormat (GetParam());
        const auto identifier = scanIdentifier (GetParam(), *pluginFormat);
        ASSERT_TRUE (identifier.isNotEmpty()) << "the bundle lists no plug-in of this format";
        pluginFormat->findAllTypesForFile (descriptions, identifier);
        ASSERT_EQ (descriptions.size(), 1);
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::String error;
        auto instance = pluginFormat->createInstanceFromDescription (*descriptions[0], kSampleRate, kBlockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    // Holds a chord from sample 0 for about two seconds of host blocks with silent input.
    static RenderFacts renderHeldChord (juce::AudioPluginInstance& instance)
    {
        instance.setPlayConfigDetails (instance.getTotalNumInputChannels(),
                                       instance.getTotalNumOutputChannels(),
                                       kSampleRate,
                                       kBlockSize);
        instance.prepareToPlay (kSampleRate, kBlockSize);

        const int numChannels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
        const int numOutputs = instance.getTotalNumOutputChannels();
        juce::AudioBuffer<float> buffer (numChannels, kBlockSize);
        juce::MidiBuffer midi;

        const int numBlocks = static_cast<int> (2.0 * kSampleRate) / kBlockSize;
        const int secondLength = static_cast<int> (kSampleRate);
        const int lastSecondFrom = (numBlocks * kBlockSize) - secondLength;
        RenderFacts facts;
        double firstSumSquares = 0.0;
        double lastSumSquares = 0.0;
        long long firstCount = 0;
        long long lastCount = 0;

        for (int block = 0; block < numBlocks; ++block)
        {
            buffer.clear();
            midi.clear();
            if (block == 0)
                for (const int note : { 48, 51, 55 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)), 0);

            instance.processBlock (buffer, midi);

            for (int channel = 0; channel < numOutputs; ++channel)
            {
                const float* samples = buffer.getReadPointer (channel);
                for (int i = 0; i < kBlockSize; ++i)
                {
                    const float x = samples[i];
                    if (! std::isfinite (x))
                    {
                        facts.allFinite = false;
                        continue;
                    }
                    facts.peak = juce::jmax (facts.peak, std::abs (x));
                    const int position = block * kBlockSize + i;
                    if (position < secondLength)
                    {
                        firstSumSquares += static_cast<double> (x) * x;
                        ++firstCount;
                    }
                    if (position >= lastSecondFrom)
                    {
                        lastSumSquares += static_cast<double> (x) * x;
                        ++lastCount;
                    }
                }
            }
        }

        instance.releaseResources();
        if (firstCount > 0)
            facts.firstSecondRmsDb = toDb (std::sqrt (firstSumSquares / static_cast<double> (firstCount)));
        if (lastCount > 0)
            facts.lastSecondRmsDb = toDb (std::sqrt (lastSumSquares / static_cast<double> (lastCount)));
        return facts;
    }

    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    juce::OwnedArray<juce::PluginDescription> descriptions;
};

TEST_P (HostingTest, ScannedDescriptionIsTheInstrument)
{
    const auto& description = *descriptions[0];
    EXPECT_EQ (description.name, "BORVINGE");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.pluginFormatName, juce::String (formatName (GetParam())));
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_P (HostingTest, InstanceHasTheParametersProgramsAndStereoOutput)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getName(), "BORVINGE");
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    const auto parameters = classifyParameters (*instance);
    EXPECT_EQ (parameters.own, kExpectedParameters);
    EXPECT_EQ (parameters.bypass, 1);
    if (GetParam() == Format::vst3)
    {
        // The VST3 wrapper adds a program selector and, for an instrument, one hidden parameter
        // per MIDI controller (130 per channel) so that hosts can deliver controllers at all.
        EXPECT_EQ (parameters.programSelector, 1);
        EXPECT_EQ (parameters.midiControllers, 16 * 130);
    }
    else
    {
        EXPECT_EQ (parameters.programSelector, 0);
        EXPECT_EQ (parameters.midiControllers, 0);
    }
    EXPECT_EQ (instance->getNumPrograms(), kExpectedPrograms);

    ASSERT_GE (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
}

TEST_P (HostingTest, HeldChordSpeaksWithinBounds)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const auto facts = renderHeldChord (*instance);
    EXPECT_TRUE (facts.allFinite);
    EXPECT_LE (facts.peak, 0.98f);
    // At the default 120 BPM the text is spoken in the first second and the rest of the bar
    // carries its echo and room; both must reach the host.
    EXPECT_GT (facts.firstSecondRmsDb, -30.0);
    EXPECT_GT (facts.lastSecondRmsDb, -60.0);
    std::cout << "[ figures  ] " << formatName (GetParam()) << ": peak " << facts.peak << " ("
              << toDb (facts.peak) << " dBFS), RMS first second " << facts.firstSecondRmsDb
              << " dBFS, last second " << facts.lastSecondRmsDb << " dBFS\n";
}

TEST_P (HostingTest, ReportsTheLookAheadLatency)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    renderHeldChord (*instance);
    // VST3 learns the latency set while the plug-in prepares through a restart request that
    // reaches the host on its message thread, as it would in any running host.
    for (int attempt = 0; attempt < 100 && instance->getLatencySamples() == 0; ++attempt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (instance->getLatencySamples(), kExpectedLatencySamples);
}

TEST_P (HostingTest, StateRestoresOnASecondInstance)
{
    auto first = createInstance();
    auto second = createInstance();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    // Move the first instance away from its start-up state so the copy has something to carry.
    first->setCurrentProgram (7);
    auto* parameter = first->getParameters()[3];
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (0.25f);

    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    second->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    juce::MemoryBlock restored;
    second->getStateInformation (restored);

    EXPECT_EQ (restored, state);
}

INSTANTIATE_TEST_SUITE_P (Formats,
                          HostingTest,
                          ::testing::Values (Format::vst3, Format::lv2),
                          [] (const ::testing::TestParamInfo<Format>& info) { return formatName (info.param); });
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // Loading a plug-in and talking to it needs the message thread; this thread is it.
    juce::ScopedJuceInitialiser_GUI messageThread;
    return RUN_ALL_TESTS();
}
