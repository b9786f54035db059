// Loads the built LV2 bundle with lilv, the loader most LV2 hosts build on, and checks the
// description a host reads against what the plug-in does with it: every scale point of a choice
// or on/off parameter, sent through the plug-in's control input, must select the choice its label
// names; every advertised default must be the value a new instance holds. What the plug-in holds
// is read from the state it saves through its LV2 state interface, as a host saving a session
// reads it. The processor from the system's library only names values (its parameters' own
// texts) and says which parameters are choices; everything measured comes from the bundle.

#include "processor/PluginProcessor.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr uint32_t kBlockSize = 256;
const std::string kPluginUri = "https://trummelvex.invalid/plugins/borvinge";
// The wrapper names each parameter <plug-in URI>:<parameter id>.
const std::string kParameterPrefix = kPluginUri + ":";

// The host's URI map, shared by the loader and every instance. The plug-in may map from its own
// threads, so the table is locked; unmapped texts stay where they are for the map's lifetime.
class UridMap
{
public:
    LV2_URID map (const char* uri)
    {
        const std::scoped_lock lock (mutex);
        const auto [entry, added] = ids.emplace (uri, static_cast<LV2_URID> (uris.size() + 1));
        if (added)
            uris.push_back (entry->first);
        return entry->second;
    }

    const char* unmap (LV2_URID urid)
    {
        const std::scoped_lock lock (mutex);
        return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
    }

    LV2_URID_Map mapFeatureData { this, [] (LV2_URID_Map_Handle self, const char* uri) { return static_cast<UridMap*> (self)->map (uri); } };
    LV2_URID_Unmap unmapFeatureData { this, [] (LV2_URID_Unmap_Handle self, LV2_URID urid) { return static_cast<UridMap*> (self)->unmap (urid); } };

private:
    std::mutex mutex;
    std::map<std::string, LV2_URID> ids;
    std::deque<std::string> uris;
};

// What the bundle's description says about one parameter.
struct ScalePoint
{
    std::string label;
    float value = 0.0f;
};

struct DescribedParameter
{
    std::string id;
    float minimum = 0.0f;
    float maximum = 0.0f;
    std::optional<float> defaultValue;
    bool integer = false;
    std::vector<ScalePoint> scalePoints;
};

// Owns one node the loader made.
class Node
{
public:
    explicit Node (LilvNode* owned) : node (owned) {}
    ~Node() { lilv_node_free (node); }
    Node (const Node&) = delete;
    Node& operator= (const Node&) = delete;
    const LilvNode* get() const { return node; }

private:
    LilvNode* node;
};

// The loader's view of the installed plug-ins, found through LV2_PATH as a host finds them.
class Lv2Host
{
public:
    Lv2Host()
    {
        lilv_world_load_all (world);
        const Node uri (lilv_new_uri (world, kPluginUri.c_str()));
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri.get());
    }

    ~Lv2Host() { lilv_world_free (world); }

    Lv2Host (const Lv2Host&) = delete;
    Lv2Host& operator= (const Lv2Host&) = delete;

    // Every parameter the plug-in lists as writable, by id, as the description gives it.
    std::map<std::string, DescribedParameter> describeParameters() const
    {
        const Node writable (lilv_new_uri (world, LV2_PATCH__writable));
        const Node minimum (lilv_new_uri (world, LV2_CORE__minimum));
        const Node maximum (lilv_new_uri (world, LV2_CORE__maximum));
        const Node defaultValue (lilv_new_uri (world, LV2_CORE__default));
        const Node portProperty (lilv_new_uri (world, LV2_CORE__portProperty));
        const Node integer (lilv_new_uri (world, LV2_CORE__integer));
        const Node scalePoint (lilv_new_uri (world, LV2_CORE__scalePoint));
        const Node label (lilv_new_uri (world, LILV_NS_RDFS "label"));
        const Node value (lilv_new_uri (world, LILV_NS_RDF "value"));

        std::map<std::string, DescribedParameter> described;
        LilvNodes* parameters = lilv_plugin_get_value (plugin, writable.get());
        LILV_FOREACH (nodes, i, parameters)
        {
            const LilvNode* parameter = lilv_nodes_get (parameters, i);
            const std::string uri = lilv_node_as_uri (parameter);
            if (uri.rfind (kParameterPrefix, 0) != 0)
                continue;

            DescribedParameter entry;
            entry.id = uri.substr (kParameterPrefix.size());
            entry.minimum = numberOf (parameter, minimum.get()).value_or (std::numeric_limits<float>::quiet_NaN());
            entry.maximum = numberOf (parameter, maximum.get()).value_or (std::numeric_limits<float>::quiet_NaN());
            entry.defaultValue = numberOf (parameter, defaultValue.get());
            entry.integer = lilv_world_ask (world, parameter, portProperty.get(), integer.get());

            LilvNodes* points = lilv_world_find_nodes (world, parameter, scalePoint.get(), nullptr);
            LILV_FOREACH (nodes, j, points)
            {
                const LilvNode* point = lilv_nodes_get (points, j);
                const Node pointLabel (lilv_world_get (world, point, label.get(), nullptr));
                const auto pointValue = numberOf (point, value.get());
                entry.scalePoints.push_back ({ pointLabel.get() != nullptr ? lilv_node_as_string (pointLabel.get()) : "",
                                               pointValue.value_or (std::numeric_limits<float>::quiet_NaN()) });
            }
            lilv_nodes_free (points);
            described.emplace (entry.id, std::move (entry));
        }
        lilv_nodes_free (parameters);
        return described;
    }

    LilvWorld* const world = lilv_world_new();
    const LilvPlugin* plugin = nullptr;
    UridMap urids;

private:
    std::optional<float> numberOf (const LilvNode* subject, const LilvNode* predicate) const
    {
        const Node number (lilv_world_get (world, subject, predicate, nullptr));
        if (number.get() == nullptr || ! (lilv_node_is_float (number.get()) || lilv_node_is_int (number.get())))
            return std::nullopt;
        return lilv_node_as_float (number.get());
    }
};

// One instance of the plug-in with every port connected the way a host connects them.
class Lv2Instance
{
public:
    explicit Lv2Instance (Lv2Host& hostIn) : host (hostIn), urids (hostIn.urids)
    {
        const LV2_URID intType = urids.map (LV2_ATOM__Int);
        options = { { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlockLength },
                    { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &minBlockLength },
                    { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
        featureList = { { LV2_URID__map, &urids.mapFeatureData },
                        { LV2_URID__unmap, &urids.unmapFeatureData },
                        { LV2_OPTIONS__options, options.data() },
                        { LV2_BUF_SIZE__boundedBlockLength, nullptr } };
        for (auto& feature : featureList)
            features.push_back (&feature);
        features.push_back (nullptr);

        instance = lilv_plugin_instantiate (host.plugin, kSampleRate, features.data());
        if (instance == nullptr)
            return;
        connectPorts();
        lilv_instance_activate (instance);
    }

    ~Lv2Instance()
    {
        if (instance == nullptr)
            return;
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }

    Lv2Instance (const Lv2Instance&) = delete;
    Lv2Instance& operator= (const Lv2Instance&) = delete;

    bool isLoaded() const { return instance != nullptr && controlInput != nullptr; }

    // Runs one block whose control input carries a patch:Set of `parameterUri` to `value`: the
    // message a host sends when the user picks a value in its generic controls.
    void runSetting (const std::string& parameterUri, float value)
    {
        LV2_Atom_Forge forge;
        lv2_atom_forge_init (&forge, &urids.mapFeatureData);
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (controlInput->data()), bytesOf (*controlInput));
        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_sequence_head (&forge, &sequence, 0);
        lv2_atom_forge_frame_time (&forge, 0);
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, urids.map (parameterUri.c_str()));
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &object);
        lv2_atom_forge_pop (&forge, &sequence);
        run();
    }

    void runEmpty()
    {
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (controlInput->data());
        sequence->atom.type = urids.map (LV2_ATOM__Sequence);
        sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
        sequence->body = { 0, 0 };
        run();
    }

    // The properties the plug-in's state interface stores when a host saves it: key URI to
    // (type URI, bytes).
    std::map<std::string, std::pair<std::string, std::string>> saveState()
    {
        std::map<std::string, std::pair<std::string, std::string>> saved;
        const auto* stateInterface = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
        if (stateInterface == nullptr || stateInterface->save == nullptr)
            return saved;

        struct Sink
        {
            UridMap& urids;
            std::map<std::string, std::pair<std::string, std::string>>& saved;
        } sink { urids, saved };
        const auto store = [] (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t) -> LV2_State_Status
        {
            auto& target = *static_cast<Sink*> (handle);
            const char* keyUri = target.urids.unmap (key);
            const char* typeUri = target.urids.unmap (type);
            if (keyUri == nullptr || typeUri == nullptr || value == nullptr)
                return LV2_STATE_ERR_UNKNOWN;
            target.saved[keyUri] = { typeUri, std::string (static_cast<const char*> (value), size) };
            return LV2_STATE_SUCCESS;
        };
        stateInterface->save (lilv_instance_get_handle (instance), store, &sink, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
        return saved;
    }

private:
    static uint32_t bytesOf (const std::vector<uint64_t>& buffer) { return static_cast<uint32_t> (buffer.size() * sizeof (uint64_t)); }

    void connectPorts()
    {
        const Node audioPort (lilv_new_uri (host.world, LV2_CORE__AudioPort));
        const Node controlPort (lilv_new_uri (host.world, LV2_CORE__ControlPort));
        const Node atomPort (lilv_new_uri (host.world, LV2_ATOM__AtomPort));
        const Node inputPort (lilv_new_uri (host.world, LV2_CORE__InputPort));
        const Node minimumSize (lilv_new_uri (host.world, LV2_RESIZE_PORT__minimumSize));

        const auto numPorts = lilv_plugin_get_num_ports (host.plugin);
        audio.resize (numPorts);
        controls.assign (numPorts, 0.0f);
        atoms.resize (numPorts);

        for (uint32_t index = 0; index < numPorts; ++index)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (host.plugin, index);
            if (lilv_port_is_a (host.plugin, port, audioPort.get()))
            {
                audio[index].assign (kBlockSize, 0.0f);
                lilv_instance_connect_port (instance, index, audio[index].data());
            }
            else if (lilv_port_is_a (host.plugin, port, controlPort.get()))
            {
                LilvNode* portDefault = nullptr;
                lilv_port_get_range (host.plugin, port, &portDefault, nullptr, nullptr);
                if (portDefault != nullptr)
                    controls[index] = lilv_node_as_float (portDefault);
                lilv_node_free (portDefault);
                lilv_instance_connect_port (instance, index, &controls[index]);
            }
            else if (lilv_port_is_a (host.plugin, port, atomPort.get()))
            {
                uint32_t bytes = 65536;
                if (LilvNodes* sizes = lilv_port_get_value (host.plugin, port, minimumSize.get()))
                {
                    if (lilv_nodes_size (sizes) > 0)
                        bytes = std::max (bytes, static_cast<uint32_t> (lilv_node_as_int (lilv_nodes_get_first (sizes))));
                    lilv_nodes_free (sizes);
                }
                atoms[index].assign ((bytes + sizeof (uint64_t) - 1) / sizeof (uint64_t), 0);
                lilv_instance_connect_port (instance, index, atoms[index].data());
                if (lilv_port_is_a (host.plugin, port, inputPort.get()))
                    controlInput = &atoms[index];
                else
                    atomOutputs.push_back (index);
            }
        }
    }

    void run()
    {
        // An output sequence starts as an empty chunk of the buffer's full capacity.
        for (const auto index : atomOutputs)
        {
            auto* sequence = reinterpret_cast<LV2_Atom*> (atoms[index].data());
            sequence->type = urids.map (LV2_ATOM__Chunk);
            sequence->size = bytesOf (atoms[index]) - static_cast<uint32_t> (sizeof (LV2_Atom));
        }
        lilv_instance_run (instance, kBlockSize);
    }

    Lv2Host& host;
    UridMap& urids;
    int32_t maxBlockLength = static_cast<int32_t> (kBlockSize);
    int32_t minBlockLength = 1;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureList;
    std::vector<const LV2_Feature*> features;
    LilvInstance* instance = nullptr;
    std::vector<std::vector<float>> audio;
    std::vector<float> controls;
    std::vector<std::vector<uint64_t>> atoms;
    std::vector<uint64_t>* controlInput = nullptr;
    std::vector<uint32_t> atomOutputs;
};

// The plain value of every parameter in a saved state, by id. The wrapper stores the processor's
// own state blob as one base64 string; the processor writes each parameter's plain value into it.
std::map<std::string, float> parameterValues (const std::map<std::string, std::pair<std::string, std::string>>& saved)
{
    std::map<std::string, float> values;
    const auto found = saved.find (kPluginUri + ":StateString");
    if (found == saved.end() || found->second.first != LV2_ATOM__String)
        return values;

    juce::MemoryBlock block;
    if (! block.fromBase64Encoding (juce::String::fromUTF8 (found->second.second.c_str())))
        return values;
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    if (xml == nullptr)
        return values;
    for (const auto* child : xml->getChildIterator())
        if (child->hasAttribute ("id") && child->hasAttribute ("value"))
            values[child->getStringAttribute ("id").toStdString()] = static_cast<float> (child->getDoubleAttribute ("value"));
    return values;
}

class Lv2LoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (host.plugin, nullptr) << "lilv finds no " << kPluginUri << " on LV2_PATH=" << std::getenv ("LV2_PATH");
        described = host.describeParameters();
        // Every parameter of the processor is in the description.
        for (auto* parameter : reference.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ASSERT_NE (ranged, nullptr);
            ASSERT_EQ (described.count (ranged->getParameterID().toStdString()), 1u) << ranged->getParameterID();
        }
        ASSERT_EQ (described.size(), static_cast<size_t> (reference.getParameters().size()));
    }

    Lv2Host host;
    // Names values with the processor's own texts; never run.
    BorvingeProcessor reference;
    std::map<std::string, DescribedParameter> described;
};

TEST_F (Lv2LoaderTest, EveryScalePointSentToTheControlInputSelectsTheChoiceItsLabelNames)
{
    Lv2Instance instance (host);
    ASSERT_TRUE (instance.isLoaded());

    int discreteParameters = 0;
    for (auto* parameter : reference.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (! ranged->isDiscrete())
            continue;
        ++discreteParameters;
        const auto id = ranged->getParameterID().toStdString();
        const auto& description = described.at (id);
        SCOPED_TRACE (id);

        ASSERT_EQ (description.scalePoints.size(), static_cast<size_t> (ranged->getNumSteps()));
        for (const auto& point : description.scalePoints)
        {
            EXPECT_GE (point.value, description.minimum) << point.label;
            EXPECT_LE (point.value, description.maximum) << point.label;

            instance.runSetting (kParameterPrefix + id, point.value);
            const auto values = parameterValues (instance.saveState());
            ASSERT_EQ (values.count (id), 1u) << "the saved state lacks the parameter";
            const float held = values.at (id);
            EXPECT_EQ (held, point.value) << point.label;
            EXPECT_EQ (ranged->getText (ranged->convertTo0to1 (held), 1024).toStdString(), point.label)
                << "sent " << point.value << ", the plug-in holds " << held;
        }
    }
    // Every choice parameter and the one on/off parameter.
    int expected = 0;
    for (int row = 0; row < borvinge::kNumParams; ++row)
        if (borvinge::paramDefs()[row].kind == borvinge::Choice || borvinge::paramDefs()[row].kind == borvinge::Bool)
            ++expected;
    EXPECT_EQ (discreteParameters, expected);
}

TEST_F (Lv2LoaderTest, EveryDefaultIsTheValueAFreshInstanceSaves)
{
    Lv2Instance instance (host);
    ASSERT_TRUE (instance.isLoaded());
    instance.runEmpty();
    const auto values = parameterValues (instance.saveState());
    ASSERT_EQ (values.size(), described.size());

    for (const auto& [id, description] : described)
    {
        ASSERT_TRUE (description.defaultValue.has_value()) << id;
        ASSERT_EQ (values.count (id), 1u) << id;
        // Exact: a host that sends the advertised default back must not move the plug-in.
        EXPECT_EQ (*description.defaultValue, values.at (id)) << id;
    }
}

TEST_F (Lv2LoaderTest, WholeNumberParametersAreDeclaredInteger)
{
    for (auto* parameter : reference.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto& description = described.at (ranged->getParameterID().toStdString());
        const bool wholeNumber = dynamic_cast<juce::AudioParameterInt*> (ranged) != nullptr;
        EXPECT_EQ (description.integer, wholeNumber) << description.id;
        if (wholeNumber)
            EXPECT_EQ (*description.defaultValue, std::round (*description.defaultValue)) << description.id;
    }
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // Only the build's bundle: the plug-in found is the one just built, never an installed copy.
    setenv ("LV2_PATH", BORVINGE_LV2_BUNDLE_PARENT, 1);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
