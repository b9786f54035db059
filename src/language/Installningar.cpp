#include "language/Sprak.h"

namespace sprak
{
namespace
{
#if ! JUCE_MAC
// Linux programs keep their settings under the XDG configuration folder. The variable counts
// only when it holds an absolute path, as the XDG rules ask; otherwise ~/.config.
juce::String configFolder()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    if (xdg.startsWithChar ('/'))
        return xdg;
    return "~/.config";
}
#endif

constexpr const char* kKey = "sprak";
} // namespace

juce::PropertiesFile::Options installningar()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "VALSVERKSTAN";
    o.filenameSuffix = ".settings";
   #if JUCE_MAC
    o.folderName = "Trummelvex";
   #else
    // An absolute folder name is taken as it is by the properties file.
    o.folderName = configFolder() + "/Trummelvex";
   #endif
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 3000;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

bool valjSprak()
{
    // A missing, unreadable or malformed file reads as holding no value. The file object writes
    // only when a value was changed, so reading never creates or rewrites it.
    juce::PropertiesFile file (installningar());
    const auto stored = file.getValue (kKey, {});
    if (stored.isNotEmpty())
        return stored == "en";
    return ! svenskDator();
}

void sparaSprak (bool engelska)
{
    juce::PropertiesFile file (installningar());
    file.setValue (kKey, engelska ? "en" : "sv");
    file.saveIfNeeded();
}
} // namespace sprak
