#include "model/PropertiesFileCheck.h"

#include "base/RegularFileRead.h"
#include "base/XmlTextGuard.h"

namespace zr4
{
namespace
{
/** At most maxPropertiesEntries entries (VALUE elements, as JUCE's loader reads them), none with a key (its "name")
    longer than maxPropertiesKeyBytes. */
juce::Result checkPropertiesEntries (const juce::XmlElement& properties)
{
    int entries = 0;
    for (auto* entry : properties.getChildWithTagNameIterator ("VALUE"))
    {
        ++entries;

        if (const auto key = entry->getStringAttribute ("name");
            key.getNumBytesAsUTF8() > (size_t) maxPropertiesKeyBytes)
            return juce::Result::fail ("It holds a key longer than " + juce::String (maxPropertiesKeyBytes) +
                                       " bytes (" + key.substring (0, 40) + "...)");
    }

    if (entries > maxPropertiesEntries)
        return juce::Result::fail ("It holds " + juce::String (entries) + " entries, more than the " +
                                   juce::String (maxPropertiesEntries) + " such a file may hold");

    return juce::Result::ok();
}
} // namespace

juce::Result checkPropertiesFile (const juce::File& file)
{
    juce::MemoryBlock bytes;

    // juce::PropertiesFile reads the file again itself, unguarded: it is given one only when this read found a
    // regular file, or nothing at all to read.
    switch (const auto outcome = readRegularFile (file, (std::int64_t) maxXmlTextBytes, bytes))
    {
    case RegularFileOutcome::read:
        return checkPropertiesText (bytes);
    case RegularFileOutcome::missing:
    case RegularFileOutcome::folder:
        return juce::Result::ok();
    case RegularFileOutcome::tooLarge:
        return checkXmlFile (file);
    case RegularFileOutcome::notRegular:
    case RegularFileOutcome::kernelFile:
    case RegularFileOutcome::unreadable:
        return juce::Result::fail (describeFailedRead (file, outcome));
    }

    return juce::Result::fail (describeFailedRead (file, RegularFileOutcome::unreadable));
}

juce::Result checkPropertiesText (const juce::MemoryBlock& bytes)
{
    size_t rootStartTagEnd = 0;
    if (const auto guarded = checkXmlText (bytes.getData(), bytes.getSize(), rootStartTagEnd); guarded.failed())
        return guarded;

    // juce::PropertiesFile finds the outer element in the file's first bytes alone, parsed as a text of their own: it
    // must lie whole within them, or the cut falls where JUCE reads, and may split a character there.
    if (rootStartTagEnd > juceFirstLookBytes)
        return juce::Result::fail ("Its outermost element does not start and end its tag within the first " +
                                   juce::String (juceFirstLookBytes) +
                                   " bytes, where the PROPERTIES element is looked for");

    juce::String error;
    const auto whole = parseXmlText (bytes, &error);

    if (whole == nullptr)
        return juce::Result::fail (error);

    if (! whole->getTagName().equalsIgnoreCase ("PROPERTIES"))
        return juce::Result::fail ("Its outermost element is " + whole->getTagName() +
                                   ", where the file needs PROPERTIES");

    return checkPropertiesEntries (*whole);
}

juce::String describeUnreadFile (const juce::String& whichFile, const juce::File& file, const juce::Result& why,
                                 const juce::String& whatIsUsed)
{
    return "ZR4-Edit could not read its " + whichFile + ":\n" + file.getFullPathName() + "\n\n" +
           why.getErrorMessage() + ".\n\n" + whatIsUsed;
}
} // namespace zr4
