/*
 * Loads the skin that is embedded in the program. The archive's __components.xml goes into the
 * skin manager first and is checked against engineVersion, and the archive's other resources are
 * loaded only after it is accepted.
 */
#include "skin/BuiltInSkin.h"

#include "skin/SkinManager.h"

#include <ResourcesArchive.h>

namespace zr4
{
std::unique_ptr<juce::ZipFile> BuiltInSkin::openArchive()
{
    // The stream reads the embedded bytes in place without copying them, and the ZipFile owns the
    // stream and deletes it.
    return std::make_unique<juce::ZipFile> (
        new juce::MemoryInputStream (ZR4Resources::resources_zip, (size_t) ZR4Resources::resources_zipSize, false),
        true);
}

juce::Result BuiltInSkin::load (SkinManager& skin)
{
    auto archive = openArchive();
    const auto* entry = archive->getEntry ("__components.xml");
    if (entry == nullptr)
        return juce::Result::fail ("The skin archive has no __components.xml");

    std::unique_ptr<juce::InputStream> stream (archive->createStreamForEntry (*entry));
    if (stream == nullptr)
        return juce::Result::fail ("The skin archive's __components.xml cannot be read");

    juce::MemoryBlock xml;
    stream->readIntoMemoryBlock (xml);

    const auto result = skin.loadFromXmlText (xml, engineVersion);
    if (result.failed())
        return result;

    return skin.loadArchive (*archive);
}
} // namespace zr4
