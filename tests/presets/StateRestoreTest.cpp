/*
 * Tests setStateInformation. A full restore moves parameters, preset, group and text, and a
 * restored text goes through the normal hand-over without an undo step. Partial blobs fall back to
 * defaults, and out-of-range values are clamped. Malformed blobs must be refused with no
 * observable effect, which Observed checks by snapshotting everything a restore could touch. The
 * Fixture gives the processor a non-default state and runs one block first, so that flags a
 * restore raises stand out. Further tests apply random damage and trailing bytes, and round-trip
 * host-set states through a fresh processor.
 */
#include "TestSupport.h"

#include "presets/Preset.h"
#include "engine/ParamTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace borvinge;
using namespace testing_support;

namespace
{
// Passes a blob's data and size straight to setStateInformation.
void restore (BorvingeProcessor& proc, const juce::MemoryBlock& blob)
{
    proc.setStateInformation (blob.getData(), (int) blob.getSize());
}

// Everything a restore could touch, to show that a refused blob touched none of it.
struct Observed
{
    juce::MemoryBlock state;
    int textVersion;
    int soundVersion;
    size_t undoSize;
    bool phraseReady;
    bool resetRequested;

    // Snapshots state bytes, counters, undo size and both flags together, so one comparison can
    // show a refused restore touched none of them.
    explicit Observed (BorvingeProcessor& proc)
        : state (stateOf (proc)),
          textVersion (proc.textVersion.load()),
          soundVersion (proc.soundVersion),
          undoSize (proc.undoHistory.size()),
          phraseReady (proc.phraseReady.load()),
          resetRequested (proc.resetRequested.load())
    {
    }

    bool operator== (const Observed& o) const
    {
        return state == o.state && textVersion == o.textVersion && soundVersion == o.soundVersion
               && undoSize == o.undoSize && phraseReady == o.phraseReady && resetRequested == o.resetRequested;
    }
};

// A processor whose state differs from start-up in every part a blob carries.
struct Fixture : ::testing::Test
{
    BorvingeProcessor proc;

    // Preset 37, a vol of 3.5 and an edited text make each part of the blob differ from start-up;
    // the block processed last clears the flags.
    void SetUp() override
    {
        proc.loadPreset (37);
        setPlain (proc, "vol", 3.5f);
        proc.setText (utf8 ("dansa hela natten & mer"), true);
        proc.prepareToPlay (48000.0, 64);
        runOneBlock (proc); // clears phraseReady and resetRequested
    }

    juce::MemoryBlock editedOwnState (const std::function<void (juce::XmlElement&)>& edit)
    {
        return editedState (proc, edit);
    }
};

using StateRestore = Fixture;

// Takes the blob by value, so the caller's copy stays intact while one byte is overwritten.
juce::MemoryBlock withByte (juce::MemoryBlock blob, size_t at, char value)
{
    static_cast<char*> (blob.getData())[at] = value;
    return blob;
}

// Keeps only the first size bytes.
juce::MemoryBlock truncated (const juce::MemoryBlock& blob, size_t size)
{
    return juce::MemoryBlock (blob.getData(), size);
}
} // namespace

TEST_F (StateRestore, RestoresParametersPresetGroupAndText)
{
    const auto saved = stateOf (proc);
    BorvingeProcessor other;
    other.prepareToPlay (48000.0, 64);
    runOneBlock (other);
    // The counters are read after that processor's own block, so the expected increments come from
    // the restore alone.
    const int version = other.textVersion.load();
    const int sound = other.soundVersion;

    restore (other, saved);
    EXPECT_EQ (other.currentPreset.load(), 37);
    EXPECT_EQ (other.currentGroup(), "TALKBOX");
    EXPECT_EQ (other.apvts.state.getProperty ("group").toString(), "TALKBOX");
    EXPECT_EQ (other.currentText, utf8 ("dansa hela natten & mer"));
    EXPECT_EQ (other.getCurrentProgram(), 37);
    for (int p = 0; p < kNumParams; ++p)
        EXPECT_EQ (rawOf (other, p), rawOf (proc, p)) << paramDefs()[p].id;
    EXPECT_NEAR (rawOf (other, row::vol), 3.5f, 1.0e-5f);

    // The text goes through the normal hand-over with a reset of the sound, and no undo step.
    EXPECT_EQ (other.textVersion.load(), version + 1);
    EXPECT_TRUE (other.phraseReady.load());
    EXPECT_TRUE (other.resetRequested.load());
    EXPECT_TRUE (other.undoHistory.empty());
    // A restore advances soundVersion by exactly one.
    EXPECT_EQ (other.soundVersion, sound + 1);
}

TEST_F (StateRestore, TextIsParsedInTheRestoredLanguage)
{
    // Preset 36 has its lang row set to 1, so the restored row alone must switch the parse to
    // English.
    proc.loadPreset (36); // an English text
    const auto saved = stateOf (proc);
    BorvingeProcessor other;
    ASSERT_FALSE (other.phraseEnglish);
    restore (other, saved);
    EXPECT_TRUE (other.phraseEnglish);
    EXPECT_EQ (rawOf (other, row::lang), 1.0f);
}

TEST_F (StateRestore, PartialBlobsFillTheRestWithDefaults)
{
    // Missing rows take their defaults, whatever was loaded before; a missing "preset" means no
    // factory preset, a missing "group" lets the fallback answer, a missing "text" is empty.
    const auto blob = editedOwnState ([] (juce::XmlElement& xml)
                                      {
                                          xml.removeChildElement (paramElement (xml, "sharp"), true);
                                          xml.removeChildElement (paramElement (xml, "vol"), true);
                                          xml.removeAttribute ("preset");
                                          xml.removeAttribute ("group");
                                          xml.removeAttribute ("text");
                                      });
    // root stays in the edited blob, so it must keep the fixture's value while the removed rows
    // fall back to their defaults, sharp 0.5 and vol 0.
    const float root = rawOf (proc, row::root);
    restore (proc, blob);
    EXPECT_EQ (rawOf (proc, row::sharp), 0.5f);
    EXPECT_EQ (rawOf (proc, row::vol), 0.0f);
    EXPECT_EQ (rawOf (proc, row::root), root);
    // A missing "preset" gives -1, which the host sees as program 0.
    EXPECT_EQ (proc.currentPreset.load(), -1);
    EXPECT_FALSE (proc.apvts.state.hasProperty ("group"));
    EXPECT_EQ (proc.currentGroup(), "ROBOT");
    EXPECT_EQ (proc.currentText, "");
    EXPECT_EQ (proc.getCurrentProgram(), 0);

    // A state with only the root is the default sound.
    restore (proc, blobAround (juce::String ("<BORVINGE/>")));
    for (int p = 0; p < kNumParams; ++p)
        EXPECT_NEAR (rawOf (proc, p), paramDefs()[p].def, 1.0e-6f * std::max (1.0f, std::abs (paramDefs()[p].def)))
            << paramDefs()[p].id; // skewed rows within float rounding
}

TEST_F (StateRestore, ValuesAreClampedToTheirRows)
{
    struct Case { const char* id; const char* text; float restored; };
    // Values are clamped to each row's range and stepped rows are rounded, halves away from zero:
    // kor 2.5 becomes 3 and oct -1.5 becomes -2.
    const Case cases[] = {
        { "vol", "99", 12.0f },        { "vol", "-1e30", -24.0f },   { "root", "3", 24.0f },
        { "kor", "2.5", 3.0f },        { "kor", "-0.4", 0.0f },      { "frys", "7", 1.0f },
        { "ringhz", "1e-300", 10.0f }, { "glide", "0.25", 0.25f },   { "oct", "-1.5", -2.0f },
    };
    for (const auto& c : cases)
    {
        restore (proc, editedOwnState ([&c] (juce::XmlElement& xml) { paramElement (xml, c.id)->setAttribute ("value", c.text); }));
        EXPECT_NEAR (rawOf (proc, paramIndex (c.id)), c.restored, 1.0e-6f) << c.id << " " << c.text;
    }

    // The preset index is clamped to -1..204. A leading plus sign and leading zeros are accepted,
    // and a 20-digit number clamps to 204 instead of wrapping.
    const std::pair<const char*, int> presets[] = { { "204", 204 }, { "999", 204 }, { "-1", -1 }, { "-7", -1 },
                                                    { "+5", 5 }, { "0000012", 12 }, { "99999999999999999999", 204 } };
    for (const auto& [text, restored] : presets)
    {
        restore (proc, editedOwnState ([text = text] (juce::XmlElement& xml) { xml.setAttribute ("preset", text); }));
        EXPECT_EQ (proc.currentPreset.load(), restored) << text;
    }
}

TEST_F (StateRestore, MalformedBlobsChangeNothing)
{
    const auto good = stateOf (proc);
    const auto goodText = xmlTextOf (good);
    auto edited = [this] (std::function<void (juce::XmlElement&)> edit) { return editedOwnState (std::move (edit)); };
    // Swaps the first match in the saved XML text and wraps the result in a fresh header; the
    // check flags a search text that is not there.
    auto replaced = [&goodText] (const std::string& from, const std::string& to)
    {
        auto text = goodText;
        const auto at = text.find (from);
        EXPECT_NE (at, std::string::npos) << from;
        text.replace (at, from.size(), to);
        return blobAround (text.data(), text.size());
    };

    juce::Random random (99);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    juce::MemoryBlock bigNoise (10 * 1024 * 1024);
    random.fillBitsRandomly (bigNoise.getData(), bigNoise.getSize());

    // Offsets past 7 fall in the XML text. Byte 7 is the top byte of the little-endian length, so
    // writing 1 there adds 16,777,216 to it, and changing byte 3 alters the magic.
    std::vector<std::pair<std::string, juce::MemoryBlock>> blobs = {
        { "empty", juce::MemoryBlock() },
        { "random bytes", noise },
        { "random bytes behind the magic and a right length", blobAround (noise.getData(), noise.getSize()) },
        { "10 MB of random bytes behind the magic", blobAround (bigNoise.getData(), bigNoise.getSize()) },
        { "magic only", truncated (good, 4) },
        { "header only", truncated (good, 8) },
        { "cut in the middle", truncated (good, good.getSize() / 2) },
        { "cut before the last tag", truncated (good, good.getSize() - 5) },
        { "wrong magic", withByte (good, 3, '?') },
        { "length larger than the data", withByte (good, 7, 1) },
        { "length zero", [&good] { auto b = good; std::memset (static_cast<char*> (b.getData()) + 4, 0, 4); return b; }() },
        { "zero byte inside the text", withByte (good, 40, 0) },
        { "invalid UTF-8", withByte (good, 60, (char) 0xC3) },
        { "root of another name", edited ([] (juce::XmlElement& x) { x.setTagName ("borvinge"); }) },
        { "unknown id", edited ([] (juce::XmlElement& x) { paramElement (x, "vol")->setAttribute ("id", "volume"); }) },
        { "id twice", edited ([] (juce::XmlElement& x) { paramElement (x, "vol")->setAttribute ("id", "width"); }) },
        { "foreign child", edited ([] (juce::XmlElement& x) { x.createNewChildElement ("EXTRA"); }) },
        { "PARAM without value", edited ([] (juce::XmlElement& x) { paramElement (x, "vol")->removeAttribute ("value"); }) },
        { "value nan", edited ([] (juce::XmlElement& x) { paramElement (x, "vol")->setAttribute ("value", "nan"); }) },
        { "value inf", edited ([] (juce::XmlElement& x) { paramElement (x, "vol")->setAttribute ("value", "-inf"); }) },
        { "value overflowing", edited ([] (juce::XmlElement& x) { paramElement (x, "vol")->setAttribute ("value", "1e999"); }) },
        { "long exponent", edited ([] (juce::XmlElement& x) { paramElement (x, "vol")->setAttribute ("value", "1e99999999999"); }) },
        { "value not a number", edited ([] (juce::XmlElement& x) { paramElement (x, "vol")->setAttribute ("value", "loud"); }) },
        { "value with a comma", edited ([] (juce::XmlElement& x) { paramElement (x, "vol")->setAttribute ("value", "1,5"); }) },
        { "value empty", edited ([] (juce::XmlElement& x) { paramElement (x, "vol")->setAttribute ("value", ""); }) },
        { "preset not a whole number", edited ([] (juce::XmlElement& x) { x.setAttribute ("preset", "3.5"); }) },
        { "preset text", edited ([] (juce::XmlElement& x) { x.setAttribute ("preset", "ROBOT"); }) },
        { "unknown group", edited ([] (juce::XmlElement& x) { x.setAttribute ("group", "JAZZ"); }) },
        { "text inside the root", edited ([] (juce::XmlElement& x) { x.addTextElement ("hej"); }) },
        { "unclosed root", replaced ("</BORVINGE>", "") },
        { "entity from a DTD", replaced ("<BORVINGE ", "<!DOCTYPE BORVINGE [<!ENTITY a \"&a;&a;\">]><BORVINGE x=\"&a;\" ") },
        { "comment", replaced ("<BORVINGE ", "<!-- hej --><BORVINGE ") },
        { "unknown entity", replaced ("&amp;", "&borvinge;") },
        { "bare ampersand", replaced ("&amp;", "&") },
        { "character number of many digits", replaced ("&amp;", "&#99999999999999;") },
        { "character number zero", replaced ("&amp;", "&#0;") },
        { "character number beyond Unicode", replaced ("&amp;", "&#x110000;") },
    };
    {
        std::string deep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
        // 3.5 million "<a>" tags make about 10.5 MB of unclosed nesting, which must also be
        // refused without any change.
        for (int i = 0; i < 3500000; ++i)
            deep += "<a>";
        blobs.emplace_back ("10 MB nested 3.5 million deep", blobAround (deep.data(), deep.size()));
    }

    const Observed before (proc);
    for (const auto& [name, blob] : blobs)
    {
        restore (proc, blob);
        EXPECT_TRUE (Observed (proc) == before) << name;
    }
    // A null pointer with a positive size and a negative size must both be ignored.
    proc.setStateInformation (nullptr, 100);
    proc.setStateInformation (good.getData(), -5);
    EXPECT_TRUE (Observed (proc) == before);
}

// Random damage to a real blob: whatever it yields, the processor stays in a valid state.
TEST_F (StateRestore, DamagedBlobsLeaveAValidState)
{
    const auto good = stateOf (proc);
    juce::Random random (7);
    for (int round = 0; round < 300; ++round)
    {
        auto blob = good;
        auto* bytes = static_cast<char*> (blob.getData());
        // Offsets range over 8 to size - 2, so the header and the trailing zero stay intact and
        // only the XML text is hit, one to four times.
        const int hits = 1 + random.nextInt (4);
        for (int h = 0; h < hits; ++h)
            bytes[8 + random.nextInt ((int) blob.getSize() - 9)] = (char) random.nextInt (256);
        restore (proc, blob);

        for (int p = 0; p < kNumParams; ++p)
        {
            const float v = rawOf (proc, p);
            ASSERT_TRUE (std::isfinite (v));
            ASSERT_GE (v, paramDefs()[p].min);
            ASSERT_LE (v, paramDefs()[p].max);
        }
        ASSERT_GE (proc.currentPreset.load(), -1);
        ASSERT_LT (proc.currentPreset.load(), kNumFactoryPresets);
        // Whether the damaged blob is accepted or refused, every row stays finite and within its
        // range, the preset index stays valid, and the group is a known one.
        ASSERT_TRUE (presetGroups().contains (proc.currentGroup()));
    }
}

TEST_F (StateRestore, ABlobStoredWithExtraBytesAfterItStillReads)
{
    auto blob = stateOf (proc);
    const auto expected = blob;
    // The length field marks where the text ends, so the four appended zero bytes must be ignored.
    blob.append ("\0\0\0\0", 4);
    // Loading preset 0 first means the equality can only hold if the restore actually took place.
    proc.loadPreset (0);
    restore (proc, blob);
    EXPECT_EQ (stateOf (proc), expected);
}

// A host that compares chunks marks a project as changed when the state it just loaded saves
// back differently. States set by a host through the parameter objects, restored into a fresh
// processor, must save back to the very same bytes.
TEST (StateRestoreRoundTrip, HostSetStatesSaveBackToTheirOwnBytes)
{
    BorvingeProcessor source;
    juce::Random random (14);
    int differing = 0;
    // Each round restores into a fresh processor, so nothing left from a previous round can mask a
    // difference.
    for (int round = 0; round < 3000; ++round)
    {
        for (auto* param : source.getParameters())
            param->setValueNotifyingHost (random.nextFloat());
        const auto saved = stateOf (source);

        BorvingeProcessor fresh;
        restore (fresh, saved);
        const auto again = stateOf (fresh);
        // Only the first three differing rounds are reported in detail, one failure per parameter
        // whose value text changed.
        if (again != saved && ++differing <= 3)
        {
            const auto a = xmlOf (saved);
            const auto b = xmlOf (again);
            for (int p = 0; p < kNumParams; ++p)
            {
                const auto before = paramElement (*a, paramDefs()[p].id)->getStringAttribute ("value");
                const auto after = paramElement (*b, paramDefs()[p].id)->getStringAttribute ("value");
                if (before != after)
                    ADD_FAILURE() << "round " << round << ": " << paramDefs()[p].id << " " << before << " -> " << after;
            }
        }
    }
    EXPECT_EQ (differing, 0);
}
