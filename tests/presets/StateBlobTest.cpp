/*
 * Pins the exact bytes of the saved state. The blob has a four-byte magic, a little-endian length,
 * single-line ASCII XML and a closing zero byte. The XML holds root attributes for group, preset
 * and text, followed by one empty PARAM element per parameter, sorted by id. Further tests check
 * how numbers are formatted, how text is escaped, and that saving, restoring into another
 * processor and saving again gives identical bytes for every preset and for random states.
 */
#include "TestSupport.h"

#include "presets/Preset.h"
#include "engine/ParamTable.h"

#include <gtest/gtest.h>

using namespace borvinge;
using namespace testing_support;

namespace
{
// Reads four bytes at the given offset as an unsigned little-endian integer.
juce::uint32 le32 (const juce::MemoryBlock& blob, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (blob.getData()) + offset);
}

// All ids are lowercase ASCII, so their byte order is plain alphabetical order.
const char* const kIdsInByteOrder[] = {
    "autotune", "bandhits", "bandrytm", "bands", "bars", "breath", "bright", "crush", "div", "drive", "ekodiv",
    "ekofb", "ekomix", "flfo", "flfodiv", "formant", "frys", "gate", "glide", "hits", "input", "kor", "kormix",
    "korn", "lang", "melody", "oct", "plat", "play", "react", "ring", "ringhz", "root", "route", "rummix",
    "rumsize", "rytm", "scale", "sharp", "shimmer", "sibilans", "source", "spread", "stammer", "steps", "swing",
    "taltempo", "tone", "tonemix", "vibrato", "vol", "width",
};
} // namespace

TEST (StateBlob, LayoutAfterStartUp)
{
    BorvingeProcessor proc;
    const auto blob = stateOf (proc);
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (std::memcmp (blob.getData(), "VC2!", 4), 0);
    // The length counts only the XML text, leaving out the 4 magic bytes, the 4 length bytes and
    // the trailing zero, which makes it size - 9.
    EXPECT_EQ (le32 (blob, 4), blob.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (blob.getData())[blob.getSize() - 1], 0);

    const auto xml = xmlTextOf (blob);
    // The declaration and the root element are separated by a single space, not a line break.
    EXPECT_EQ (xml.find ('\n'), std::string::npos);
    EXPECT_EQ (xml.find ('\r'), std::string::npos);
    EXPECT_EQ (xml.find ('\0'), std::string::npos);
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
                             "<BORVINGE group=\"ROBOT\" preset=\"0\" text=\"BORVINGE - BORVINGE\">";
    EXPECT_EQ (xml.substr (0, head.size()), head);
    // "</BORVINGE>" is 11 characters long, so the text must end exactly with it.
    EXPECT_EQ (xml.substr (xml.size() - 11), "</BORVINGE>");

    // 52 empty PARAM elements in byte order of their ids, "id" before "value".
    size_t pos = head.size();
    // Each PARAM element must start exactly where the previous one ended, so any whitespace,
    // reordering or extra attribute makes the compare fail.
    for (const char* id : kIdsInByteOrder)
    {
        const std::string open = std::string ("<PARAM id=\"") + id + "\" value=\"";
        ASSERT_EQ (xml.compare (pos, open.size(), open), 0) << id << " at " << xml.substr (pos, 40);
        pos = xml.find ("\"/>", pos + open.size());
        ASSERT_NE (pos, std::string::npos);
        pos += 3;
    }
    EXPECT_EQ (pos, xml.size() - 11);

    // The value tree's number forms: whole numbers with one decimal, others with the full digits
    // of the single-precision value.
    EXPECT_NE (xml.find ("<PARAM id=\"root\" value=\"45.0\"/>"), std::string::npos);
    // gate is stored as a float, so its printed value is the exact double of that float rather
    // than 0.85.
    EXPECT_NE (xml.find ("<PARAM id=\"gate\" value=\"0.8500000238418579\"/>"), std::string::npos);
    EXPECT_NE (xml.find ("<PARAM id=\"formant\" value=\"0.0\"/>"), std::string::npos);

    // Saving twice without any change in between must give the same bytes.
    EXPECT_EQ (stateOf (proc), blob); // nothing changed, nothing differs
}

TEST (StateBlob, EntitiesAndCharacterReferences)
{
    BorvingeProcessor proc;
    proc.loadPreset (69); // group KÖR
    proc.setText (utf8 ("a & \"b\" <c> åäö"), false);
    const auto xml = xmlTextOf (stateOf (proc));
    // Specials become named entities and non-ASCII characters become decimal character references,
    // as Ö becomes &#214;.
    EXPECT_NE (xml.find ("<BORVINGE group=\"K&#214;R\" preset=\"69\" "
                         "text=\"a &amp; &quot;b&quot; &lt;c&gt; &#229;&#228;&#246;\">"),
               std::string::npos)
        << xml.substr (0, 160);
    for (unsigned char c : xml)
        EXPECT_LT (c, 0x80);
}

TEST (StateBlob, RoundTripGivesIdenticalBytes)
{
    BorvingeProcessor source;
    BorvingeProcessor target;
    // Every preset, then states no preset holds: any parameter values and awkward texts.
    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        source.loadPreset (i);
        const auto blob = stateOf (source);
        target.setStateInformation (blob.getData(), (int) blob.getSize());
        ASSERT_EQ (stateOf (target), blob) << "preset " << i;
    }

    // A fixed seed keeps the random rounds repeatable.
    juce::Random random (1234);
    // The texts are empty, XML specials with a four-byte UTF-8 character, control characters, and
    // a 3000-character run; the round number appended makes every round's text different.
    const juce::String texts[] = { {}, utf8 ("a & \"b\" <c> 'd' åäö ÅÄÖ é \xF0\x9F\x98\x80"), "line\nbreak\ttab\rreturn",
                                   juce::String::repeatedString ("-", 3000) };
    for (int round = 0; round < 40; ++round)
    {
        for (auto* p : source.getParameters())
            p->setValueNotifyingHost (random.nextFloat());
        source.setText (texts[round % 4] + juce::String (round), true);
        const auto blob = stateOf (source);
        target.setStateInformation (blob.getData(), (int) blob.getSize());
        ASSERT_EQ (stateOf (target), blob) << "round " << round;
        EXPECT_EQ (target.currentText, source.currentText);
    }
}
