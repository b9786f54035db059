/*
 * Tests how the language setting is chosen and stored. installningar gives the PropertiesFile
 * options, valjSprak reads the stored sprak value or falls back to the computer's locale, and
 * sparaSprak writes the value. The fixture points HOME and XDG_CONFIG_HOME at a fresh temporary
 * folder and unsets all four locale variables, so each test steers the fallback through LANG alone
 * by way of computerSpeaks. EnvScope restores the environment when the fixture is destroyed, which
 * happens after TearDown has deleted the folder.
 */
#include "LanguageTestSupport.h"

namespace
{
// A private home and configuration folder per test, so nothing of the user's is read or written.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks a name, so the directory is made here. A failure stops SetUp
        // before any variable is changed.
        ASSERT_TRUE (temp.createDirectory());
        home = temp.getChildFile ("home");
        config = temp.getChildFile ("config");
        // Only home is created. The config folder is left missing, so saving must create it, as
        // SavingWritesTheXmlFormAndReadsBack relies on.
        ASSERT_TRUE (home.createDirectory());
        env.set ("HOME", home.getFullPathName().toRawUTF8());
        env.set ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8());
        // Passing nullptr unsets the variable, so the tester's own locale cannot leak into the
        // decision.
        env.set ("LC_ALL", nullptr);
        env.set ("LC_MESSAGES", nullptr);
        env.set ("LANG", nullptr);
        env.set ("LANGUAGE", nullptr);
    }

    void TearDown() override { temp.deleteRecursively(); }

    // The path the options must resolve to under XDG_CONFIG_HOME. Tests that write a file create
    // its parent folder first.
    juce::File settingsFile() const { return config.getChildFile ("Trummelvex/VALSVERKSTAN.settings"); }

    void computerSpeaks (const char* lang) { env.set ("LANG", lang); }

    juce::File temp { juce::File::createTempFile ("borvinge-settings") };
    juce::File home, config;
    EnvScope env;
};

// The layout a PropertiesFile stores as XML: one VALUE element under PROPERTIES. storedFile
// replaces %s with the value to store.
const char* kStoredForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="sprak" val="%s"/>
</PROPERTIES>
)";

juce::String storedFile (const char* value)
{
    return juce::String (kStoredForm).replace ("%s", value);
}
} // namespace

TEST_F (SettingsTest, OptionsKeepTheNamesAndLiveUnderTheConfigFolder)
{
    // Every option field is checked, so a change to any default shows up. getDefaultFile must land
    // inside the fixture's XDG folder.
    const auto o = sprak::installningar();
    EXPECT_EQ (o.applicationName, "VALSVERKSTAN");
    EXPECT_EQ (o.filenameSuffix, ".settings");
    EXPECT_EQ (o.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (o.commonToAllUsers);
    EXPECT_FALSE (o.ignoreCaseOfKeyNames);
    EXPECT_FALSE (o.doNotSave);
    EXPECT_EQ (o.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (o.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (o.processLock, nullptr);
    EXPECT_EQ (o.getDefaultFile(), settingsFile());
}

TEST_F (SettingsTest, WithoutAUsableXdgFolderTheFileLivesInDotConfig)
{
    const auto expected = home.getChildFile (".config/Trummelvex/VALSVERKSTAN.settings");
    // An unset, empty or relative XDG value is rejected each time, and the file moves to
    // HOME/.config instead.
    for (const char* xdg : { (const char*) nullptr, "", "relative/config" })
    {
        env.set ("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ (sprak::installningar().getDefaultFile(), expected) << (xdg != nullptr ? xdg : "(unset)");
    }
}

TEST_F (SettingsTest, StoredValueOrComputerDecides)
{
    struct Case
    {
        const char* name;
        const char* content; // nullptr: no file
        bool englishOnSwedishComputer;
        bool englishOnOtherComputer;
    };
    const juce::String en = storedFile ("en"), sv = storedFile ("sv"), upper = storedFile ("EN"),
                       word = storedFile ("english"), blank = storedFile ("");
    // Only the exact lowercase "en" in a well-formed file means English. "sv", "EN" and "english"
    // all count as a stored Swedish choice whatever the locale. An empty value, or a missing,
    // empty, malformed, wrong-root or binary file, lets the locale decide.
    const Case cases[] = {
        { "en", en.toRawUTF8(), true, true },
        { "sv", sv.toRawUTF8(), false, false },
        { "EN", upper.toRawUTF8(), false, false },
        { "english", word.toRawUTF8(), false, false },
        { "empty value", blank.toRawUTF8(), false, true },
        { "no file", nullptr, false, true },
        { "empty file", "", false, true },
        { "malformed file", "<PROPERTIES><VALUE name=\"sprak\" val=\"en\"", false, true },
        { "other root", "<SETTINGS><VALUE name=\"sprak\" val=\"en\"/></SETTINGS>", false, true },
        { "binary garbage", "\x01\x02\xff\xfe PROP", false, true },
    };

    for (const auto& c : cases)
    {
        // Each case starts with no settings folder at all.
        settingsFile().getParentDirectory().deleteRecursively();
        if (c.content != nullptr)
        {
            ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
            ASSERT_TRUE (settingsFile().replaceWithText (juce::String::fromUTF8 (c.content)));
        }
        // Snapshot taken so the test can show that valjSprak leaves the bytes unchanged.
        const auto before = c.content != nullptr ? settingsFile().loadFileAsString() : juce::String();

        // Asking under both locales separates stored choices, which give the same answer twice,
        // from fallbacks, whose answer follows LANG.
        computerSpeaks ("sv_SE.UTF-8");
        EXPECT_EQ (sprak::valjSprak(), c.englishOnSwedishComputer) << c.name << ", Swedish computer";
        computerSpeaks ("en_US.UTF-8");
        EXPECT_EQ (sprak::valjSprak(), c.englishOnOtherComputer) << c.name << ", other computer";

        // Deciding never writes.
        EXPECT_EQ (settingsFile().existsAsFile(), c.content != nullptr) << c.name;
        if (c.content != nullptr)
            EXPECT_EQ (settingsFile().loadFileAsString(), before) << c.name;
    }
}

TEST_F (SettingsTest, UnreadableFileFallsBackToTheComputer)
{
    // A directory cannot be read as the settings file, so the choice falls back to LANG, just as
    // it does when the file is missing.
    ASSERT_TRUE (settingsFile().createDirectory()); // a folder where the file should be
    computerSpeaks ("sv_SE.UTF-8");
    EXPECT_FALSE (sprak::valjSprak());
    computerSpeaks ("en_US.UTF-8");
    EXPECT_TRUE (sprak::valjSprak());
}

TEST_F (SettingsTest, SavingWritesTheXmlFormAndReadsBack)
{
    computerSpeaks ("sv_SE.UTF-8");
    // No config folder exists yet, so saving has to create the folders as well as the file.
    sprak::sparaSprak (true);
    ASSERT_TRUE (settingsFile().existsAsFile());
    auto xml = juce::parseXML (settingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");
    ASSERT_EQ (xml->getNumChildElements(), 1);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "VALUE");
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("name"), "sprak");
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("val"), "en");
    // The stored "en" now wins over the Swedish locale.
    EXPECT_TRUE (sprak::valjSprak());

    sprak::sparaSprak (false);
    EXPECT_EQ (juce::parseXML (settingsFile())->getChildElement (0)->getStringAttribute ("val"), "sv");
    computerSpeaks ("en_US.UTF-8");
    EXPECT_FALSE (sprak::valjSprak());
}

TEST_F (SettingsTest, SavingTheSameValueLeavesTheFileAlone)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    // The trailing comment makes any rewrite detectable, since the file must match byte for byte
    // afterwards.
    const auto handWritten = storedFile ("sv") + "<!-- kept -->\n";
    ASSERT_TRUE (settingsFile().replaceWithText (handWritten));
    const auto before = settingsFile().loadFileAsString();
    sprak::sparaSprak (false);
    EXPECT_EQ (settingsFile().loadFileAsString(), before);
}

TEST_F (SettingsTest, SavingOverAMalformedFileRepairsIt)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    // Truncated XML. On its own, valjSprak would ignore it, but saving replaces it with a readable
    // file whose "en" then overrides the Swedish locale.
    ASSERT_TRUE (settingsFile().replaceWithText ("<PROPERTIES"));
    sprak::sparaSprak (true);
    computerSpeaks ("sv_SE.UTF-8");
    EXPECT_TRUE (sprak::valjSprak());
}
