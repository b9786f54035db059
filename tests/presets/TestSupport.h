#pragma once

#include "processor/PluginProcessor.h"

#include <functional>
#include <string>

// Helpers shared by the preset and state tests.
namespace testing_support
{
inline juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

inline float rawOf (const BorvingeProcessor& proc, int row) { return proc.rawParams[(size_t) row]->load(); }

inline juce::MemoryBlock stateOf (BorvingeProcessor& proc)
{
    juce::MemoryBlock block;
    proc.getStateInformation (block);
    return block;
}

// The XML text of a blob, between the 8-byte header and the closing zero byte.
inline std::string xmlTextOf (const juce::MemoryBlock& blob)
{
    return std::string (static_cast<const char*> (blob.getData()) + 8, blob.getSize() - 9);
}

inline std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& blob)
{
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

// The processor's state, edited as XML and written back in the framework's blob form.
inline juce::MemoryBlock editedState (BorvingeProcessor& proc, const std::function<void (juce::XmlElement&)>& edit)
{
    auto xml = xmlOf (stateOf (proc));
    edit (*xml);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}

inline juce::XmlElement* paramElement (juce::XmlElement& root, const char* id)
{
    return root.getChildByAttribute ("id", id);
}

// A blob in the framework's layout around any text: magic, length, the bytes, a zero byte.
inline juce::MemoryBlock blobAround (const void* text, size_t numBytes)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) numBytes);
    out.write (text, numBytes);
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock blobAround (const juce::String& text)
{
    return blobAround (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

inline void runOneBlock (BorvingeProcessor& proc, int samples = 64)
{
    juce::AudioBuffer<float> buffer (2, samples);
    juce::MidiBuffer midi;
    proc.processBlock (buffer, midi);
}

inline void setPlain (BorvingeProcessor& proc, const char* id, float plain)
{
    auto* p = proc.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (plain));
}
} // namespace testing_support
