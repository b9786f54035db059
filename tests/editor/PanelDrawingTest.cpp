#include "PanelTestSupport.h"

#include "editor/BorvingeColours.h"

namespace C = BorvingeColours;

namespace
{
// The whole editor in one language, freshly opened on a new processor.
class EditorPicture : public ::testing::Test
{
protected:
    std::unique_ptr<BorvingeEditor> open (const char* language)
    {
        settings.store (language);
        return std::make_unique<BorvingeEditor> (processor);
    }

    PrivateSettings settings;
    BorvingeProcessor processor;
};
} // namespace

TEST_F (EditorPicture, WholeEditorInEachLanguage)
{
    for (const char* language : { "sv", "en" })
    {
        SCOPED_TRACE (language);
        auto editor = open (language);
        const auto image = render (*editor);
        saveArtefact (image, juce::String ("editor-") + language);
    }
}
