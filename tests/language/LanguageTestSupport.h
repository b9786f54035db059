#pragma once

#include "language/Sprak.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// UTF-8 literal to juce::String.
inline juce::String u (const char* utf8) { return juce::String::fromUTF8 (utf8); }

// Sets the process-wide language flags for one test and puts them back afterwards.
class LanguageScope
{
public:
    LanguageScope (bool loaded, bool english)
        : oldLoaded (sprak::laddat()), oldEnglish (sprak::lage())
    {
        sprak::laddat() = loaded;
        sprak::lage() = english;
    }
    ~LanguageScope()
    {
        sprak::laddat() = oldLoaded;
        sprak::lage() = oldEnglish;
    }

private:
    bool oldLoaded, oldEnglish;
};

// Sets environment variables for one test (nullptr unsets) and restores them afterwards.
class EnvScope
{
public:
    EnvScope() = default;
    ~EnvScope()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        {
            if (it->second.first)
                setenv (it->first.c_str(), it->second.second.c_str(), 1);
            else
                unsetenv (it->first.c_str());
        }
    }

    void set (const char* name, const char* value)
    {
        const char* old = std::getenv (name);
        saved.push_back ({ name, { old != nullptr, old != nullptr ? old : "" } });
        if (value != nullptr)
            setenv (name, value, 1);
        else
            unsetenv (name);
    }

private:
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
};
