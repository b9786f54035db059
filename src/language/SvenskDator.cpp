#include "language/Sprak.h"

#include <cstdlib>

// The computer's language on Linux and other POSIX systems, from the environment the way the C
// library's message catalogues read it.
namespace sprak
{
namespace
{
bool startsWithSv (const char* text) noexcept
{
    return text != nullptr
        && (text[0] == 's' || text[0] == 'S')
        && (text[1] == 'v' || text[1] == 'V');
}

const char* nonEmpty (const char* name) noexcept
{
    const char* value = std::getenv (name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}
} // namespace

bool svenskDator()
{
    // The locale's language: the first of these that is set and not empty ("C" and "POSIX" are
    // locales without a language and so never Swedish).
    const char* locale = nonEmpty ("LC_ALL");
    if (locale == nullptr)
        locale = nonEmpty ("LC_MESSAGES");
    if (locale == nullptr)
        locale = nonEmpty ("LANG");
    if (startsWithSv (locale))
        return true;

    // Then the first of the user's preferred languages, a colon-separated list; an empty first
    // entry counts as no preference.
    return startsWithSv (nonEmpty ("LANGUAGE"));
}
} // namespace sprak
