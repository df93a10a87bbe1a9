#include "model/PropertiesFileCheck.h"

#include "base/XmlTextGuard.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <string>

namespace zr4
{
namespace
{
const std::string euro = "\xe2\x82\xac", umlaut = "\xc3\xa4", guitar = "\xf0\x9f\x8e\xb8";
const std::string texts = "  <VALUE name=\"PROMPT_YES\" val=\"Ja\"/>\n</PROPERTIES>\n";

/** before, filled with 'x' up to where character starts at the last byte of JUCE's first look (so that the cut
    splits a character of more than one byte), then character and after. */
std::string crossingTheCut (const std::string& before, const std::string& character, const std::string& after)
{
    return before + std::string (juceFirstLookBytes - 1 - before.size(), 'x') + character + after;
}

/** before, filled with 'x' so that end ends at byte at (its first byte at offset at - end.size()). */
std::string endingAt (size_t at, const std::string& before, const std::string& end, const std::string& after)
{
    return before + std::string (at - end.size() - before.size(), 'x') + end + after;
}

const juce::String notFound ("Its outermost element does not start and end its tag within the first 8192 bytes, "
                             "where the PROPERTIES element is looked for");

TEST (PropertiesFileCheck, JucesFirstLookIsGivenOnlyFilesWhoseOuterElementItReadsWhole)
{
    struct Case
    {
        const char* what;
        std::string text;
        juce::String refusal; // empty: read, and PROMPT_YES is "Ja"
    };

    const auto valueOfTheRoot = [] (const char* quote, const std::string& character) {
        return crossingTheCut (std::string ("<PROPERTIES note=") + quote, character,
                               std::string (quote) + ">\n" + texts);
    };

    // JUCE finds the outer element in the file's first 8192 bytes, parsed as a text of their own: a character cut in
    // two there takes its parser past the end of what it read (a sanitizer sees it read the heap beyond).
    const Case cases[] = {
        { "a 2-byte character crossing the cut in a value of the root's start tag", valueOfTheRoot ("\"", umlaut),
          notFound },
        { "a 3-byte character there", valueOfTheRoot ("\"", euro), notFound },
        { "a 4-byte character there", valueOfTheRoot ("\"", guitar), notFound },
        { "a 3-byte character there, in single quotes", valueOfTheRoot ("'", euro), notFound },
        { "a 4-byte character crossing the cut in a comment before the root",
          crossingTheCut ("<!-- ", guitar, " -->\n<PROPERTIES>\n" + texts), notFound },
        { "a 3-byte character crossing the cut in a processing instruction before the root",
          crossingTheCut ("<?note ", euro, " ?>\n<PROPERTIES>\n" + texts), notFound },
        // JUCE's first look takes this one for the outer element, though it stops short of its end.
        { "the cut at a blank between two attributes of the root's start tag",
          endingAt (juceFirstLookBytes, "<PROPERTIES a=\"", "\"", " b=\"1\">\n" + texts), notFound },
        { "the root's start tag ending at the last byte of the first look",
          endingAt (juceFirstLookBytes, "<PROPERTIES note=\"", euro + "\">", "\n" + texts),
          {} },
        // Past the root's start tag JUCE's first look reads nothing: a language file holds letters anywhere.
        { "a 3-byte character crossing the cut in a text",
          crossingTheCut ("<PROPERTIES>\n  <VALUE name=\"NOTE\" val=\"", euro, "\"/>\n" + texts),
          {} },
        { "a 4-byte character crossing the cut in a comment inside the root",
          crossingTheCut ("<PROPERTIES>\n<!-- ", guitar, " -->\n" + texts),
          {} },
        // JUCE's loader compares each key with every one before it.
        { "a key as long as a key may be",
          "<PROPERTIES>\n  <VALUE name=\"" + std::string ((size_t) maxPropertiesKeyBytes, 'K') + "\" val=\"\"/>\n" +
              texts,
          {} },
        { "a key one byte longer",
          "<PROPERTIES>\n  <VALUE name=\"" + std::string ((size_t) maxPropertiesKeyBytes + 1, 'K') + "\" val=\"\"/>\n" +
              texts,
          "It holds a key longer than 64 bytes (" + juce::String (std::string (40, 'K')) + "...)" },
    };

    juce::TemporaryFile temporary (".laxml");
    const auto file = temporary.getFile();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (file.replaceWithData (c.text.data(), c.text.size()));

        const auto check = checkPropertiesFile (file);
        EXPECT_EQ (check.getErrorMessage(), c.refusal);

        if (check.wasOk())
        {
            juce::PropertiesFile::Options options;
            options.doNotSave = true;
            EXPECT_EQ (juce::PropertiesFile (file, options).getValue ("PROMPT_YES"), "Ja");
        }
    }
}
} // namespace
} // namespace zr4
