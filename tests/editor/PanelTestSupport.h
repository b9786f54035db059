#pragma once

#include "EditorTestSupport.h"

#include "editor/BorvingeEditor.h"
#include "editor/BorvingePanel.h"
#include "processor/PluginProcessor.h"

namespace juce
{
// The framework's own single step of its message loop (its dispatch loop is built on it); this
// build of the framework leaves the modal loops out.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Runs the messages already queued (posted calls, timer callbacks), at most `limit` of them.
inline void runQueuedMessages (int limit = 200)
{
    for (int i = 0; i < limit && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

// A private home and configuration folder, and a computer with no language set, so the editor
// reads and writes nothing of the user's. The language flags are put back afterwards.
class PrivateSettings
{
public:
    PrivateSettings()
    {
        temp.createDirectory();
        temp.getChildFile ("home").createDirectory();
        env.set ("HOME", temp.getChildFile ("home").getFullPathName().toRawUTF8());
        env.set ("XDG_CONFIG_HOME", temp.getChildFile ("config").getFullPathName().toRawUTF8());
        for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE" })
            env.set (name, nullptr);
    }
    ~PrivateSettings() { temp.deleteRecursively(); }

    juce::File languageFile() const { return temp.getChildFile ("config/Trummelvex/VALSVERKSTAN.settings"); }

    // The value stored under "sprak", or "<none>" when there is no file.
    juce::String storedLanguage() const
    {
        if (! languageFile().existsAsFile())
            return "<none>";
        const auto xml = juce::parseXML (languageFile());
        if (xml == nullptr)
            return "<unreadable>";
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == "sprak")
                return value->getStringAttribute ("val");
        return "<no key>";
    }

    void store (const char* value)
    {
        languageFile().getParentDirectory().createDirectory();
        languageFile().replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                                      "  <VALUE name=\"sprak\" val=\"")
                                        + value + "\"/>\n</PROPERTIES>\n");
    }

    EnvScope env;

private:
    juce::File temp { juce::File::createTempFile ("borvinge-panel") };
    LanguageScope language { sprak::laddat(), sprak::lage() };
};
