#include "model/PropertiesFileCheck.h"

#include "base/XmlTextGuard.h"

namespace zr4
{
juce::Result checkPropertiesFile (const juce::File& file)
{
    if (const auto guarded = checkXmlFile (file); guarded.failed() || ! file.existsAsFile())
        return guarded;

    // As juce::PropertiesFile looks for it: the outer element only, from the first 8192 bytes. The guard has
    // passed the whole text, so JUCE may read any part of it.
    const auto outer = juce::XmlDocument (file).getDocumentElement (true);

    if (outer == nullptr)
        return juce::Result::fail ("Its outermost element does not start and end its tag within the first 8192 "
                                   "bytes, where the PROPERTIES element is looked for");

    if (! outer->getTagName().equalsIgnoreCase ("PROPERTIES"))
        return juce::Result::fail ("Its outermost element is " + outer->getTagName() +
                                   ", where the file needs PROPERTIES");

    const auto whole = juce::XmlDocument (file).getDocumentElement();
    return whole != nullptr ? checkPropertiesEntries (*whole) : juce::Result::ok();
}

juce::Result checkPropertiesEntries (const juce::XmlElement& properties)
{
    int entries = 0;
    for (auto* entry : properties.getChildWithTagNameIterator ("VALUE"))
    {
        juce::ignoreUnused (entry);
        ++entries;
    }

    if (entries > maxPropertiesEntries)
        return juce::Result::fail ("It holds " + juce::String (entries) + " entries, more than the " +
                                   juce::String (maxPropertiesEntries) + " such a file may hold");

    return juce::Result::ok();
}

juce::String describeUnreadFile (const juce::String& whichFile, const juce::File& file, const juce::Result& why,
                                 const juce::String& whatIsUsed)
{
    return "ZR4-Edit could not read its " + whichFile + ":\n" + file.getFullPathName() + "\n\n" +
           why.getErrorMessage() + ".\n\n" + whatIsUsed;
}
} // namespace zr4
