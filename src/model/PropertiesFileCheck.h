#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
/**
    Whether juce::PropertiesFile can be given the file: the XML guard passes its text (checkXmlText) and JUCE's
    loader will find its settings in it. JUCE reads a properties file only when the outermost element found in
    its first juceFirstLookBytes is PROPERTIES (in any case); otherwise it reads nothing and says nothing, and
    whoever saves next writes over the file. It finds that element by parsing those bytes alone, so the element's
    start tag, and all before it, must end within them: a cut through what JUCE parses there may split a character,
    which leads its parser past the end of the bytes it read.

    JUCE's loader also looks each key up among those it has read before it (juce::StringPairArray::set), so that
    its time grows with the square of the number of entries and with the length of the keys: the 27,000 short
    entries that fit in what the guard passes hold a start back for a second, 1024 keys of 470 bytes for half a
    second. So a file holds at most maxPropertiesEntries, none with a key longer than maxPropertiesKeyBytes.

    A path that names no file passes: there is nothing to read. One that names no regular file (a pipe, a device,
    a file of /proc: base/RegularFileRead.h) fails unopened, so juce::PropertiesFile is never handed it. Failure: a
    juce::Result whose message says what was refused (the guard's reason with its line, what JUCE would not find,
    how many entries it holds, or that it is no regular file).

    Thread: any.
*/
juce::Result checkPropertiesFile (const juce::File& file);

/** The same for a file's bytes, read or about to be written: what a start decides on reading them. */
juce::Result checkPropertiesText (const juce::MemoryBlock& bytes);

/** The settings hold some thirty-five keys, a language file 114 texts. */
constexpr int maxPropertiesEntries = 1024;

/** In bytes; the longest key of either, a text's, takes 45. */
constexpr int maxPropertiesKeyBytes = 64;

/** The note a start gives about a file it could not read: the file, why, and what is used instead. */
juce::String describeUnreadFile (const juce::String& whichFile, const juce::File& file, const juce::Result& why,
                                 const juce::String& whatIsUsed);
} // namespace zr4
