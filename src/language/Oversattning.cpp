#include "language/Sprak.h"

namespace sprak
{
bool& lage()
{
    static bool en = ! svenskDator();
    return en;
}

bool& laddat()
{
    static bool l = false;
    return l;
}

const std::unordered_map<std::string, const char*>& karta()
{
    static const auto map = []
    {
        std::unordered_map<std::string, const char*> m;
        m.reserve (static_cast<size_t> (kOrdlistaRader));
        for (const auto& rad : kOrdlista)
            m.emplace (rad.sv, rad.en); // never replaces an earlier row
        return m;
    }();
    return map;
}

namespace
{
bool isOuterSpace (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

const char* lookUp (const juce::String& s)
{
    const auto& m = karta();
    const auto it = m.find (std::string (s.toRawUTF8()));
    return it != m.end() ? it->second : nullptr;
}
} // namespace

juce::String tr (const juce::String& s)
{
    if (! laddat() || ! lage() || s.isEmpty())
        return s;

    if (const auto* en = lookUp (s))
        return juce::String::fromUTF8 (en);

    // Positions are characters, not bytes, so the blanks around a text with å ä ö stay exact.
    // One walk over the text finds both ends.
    int start = -1, end = 0, length = 0;
    for (auto p = s.getCharPointer(); ! p.isEmpty(); ++length)
    {
        if (! isOuterSpace (p.getAndAdvance()))
        {
            if (start < 0)
                start = length;
            end = length + 1;
        }
    }
    if (start < 0)
        start = end = length;

    if (start == end || (start == 0 && end == length))
        return s;

    const auto* en = lookUp (s.substring (start, end));
    if (en == nullptr)
        return s;

    return s.substring (0, start) + juce::String::fromUTF8 (en) + s.substring (end);
}

juce::String tr (const char* utf8)
{
    return tr (juce::String::fromUTF8 (utf8 != nullptr ? utf8 : ""));
}

void oversattAllt (juce::Component& root)
{
    if (! laddat() || ! lage())
        return;

    // Each kind is tested on its own: a combo box is also a tooltip client, and gets both.
    if (auto* button = dynamic_cast<juce::Button*> (&root))
        button->setButtonText (tr (button->getButtonText()));

    if (auto* label = dynamic_cast<juce::Label*> (&root))
        label->setText (tr (label->getText()), juce::dontSendNotification);

    if (auto* box = dynamic_cast<juce::ComboBox*> (&root))
    {
        for (int i = 0; i < box->getNumItems(); ++i)
            box->changeItemText (box->getItemId (i), tr (box->getItemText (i)));
        box->setTextWhenNothingSelected (tr (box->getTextWhenNothingSelected()));
        box->setTextWhenNoChoicesAvailable (tr (box->getTextWhenNoChoicesAvailable()));
        // Matching the translated shown text against the translated items keeps the selection.
        box->setText (tr (box->getText()), juce::dontSendNotification);
    }

    if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&root))
        client->setTooltip (tr (client->getTooltip()));

    for (auto* child : root.getChildren())
        oversattAllt (*child);
}
} // namespace sprak
