#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
/**
    Whether juce::PropertiesFile can be given the file: the XML guard passes its text (checkXmlFile) and JUCE's
    loader will find its settings in it. JUCE reads a properties file only when the outermost element found in
    its first 8192 bytes is PROPERTIES (in any case); otherwise it reads nothing and says nothing, and whoever
    saves next writes over the file.

    A path that names no file passes: there is nothing to read. Failure: a juce::Result whose message says what
    was refused (the guard's reason with its line, or what JUCE would not find).

    Thread: any.
*/
juce::Result checkPropertiesFile (const juce::File& file);

/** The note a start gives about a file it could not read: the file, why, and what is used instead. */
juce::String describeUnreadFile (const juce::String& whichFile, const juce::File& file, const juce::Result& why,
                                 const juce::String& whatIsUsed);
} // namespace zr4
