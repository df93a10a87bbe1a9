#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
/**
    Whether juce::PropertiesFile can be given the file: the XML guard passes its text (checkXmlFile) and JUCE's
    loader will find its settings in it. JUCE reads a properties file only when the outermost element found in
    its first 8192 bytes is PROPERTIES (in any case); otherwise it reads nothing and says nothing, and whoever
    saves next writes over the file.

    JUCE's loader also looks each key up among those it has read before it (juce::StringPairArray::set), so that
    its time grows with the square of the number of entries: the 27,000 short entries that fit in what the guard
    passes hold a start back for a second. So a file holds at most maxPropertiesEntries (checkPropertiesEntries).

    A path that names no file passes: there is nothing to read. Failure: a juce::Result whose message says what
    was refused (the guard's reason with its line, what JUCE would not find, or how many entries it holds).

    Thread: any.
*/
juce::Result checkPropertiesFile (const juce::File& file);

/** The settings hold some thirty keys, a language file 114 texts. */
constexpr int maxPropertiesEntries = 1024;

/** Whether the PROPERTIES element holds at most maxPropertiesEntries entries (VALUE elements, as JUCE's loader
    reads them); for the writer of a settings file as for its reader. */
juce::Result checkPropertiesEntries (const juce::XmlElement& properties);

/** The note a start gives about a file it could not read: the file, why, and what is used instead. */
juce::String describeUnreadFile (const juce::String& whichFile, const juce::File& file, const juce::Result& why,
                                 const juce::String& whatIsUsed);
} // namespace zr4
