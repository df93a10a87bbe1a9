#include "skin/SkinManager.h"

#include "base/AtomicFileWrite.h"
#include "base/RegularFileRead.h"
#include "base/XmlTextGuard.h"

#include <vector>

namespace zr4
{
namespace
{
const char* const notValid = "Not a valid Skin file";
const char* const missingImageName = "missing_image_release.png";

// JUCE 7's image cache answers the first image added under a hash; a skin wants the last one to win, so the
// stores keep their images here instead. Each store removes its own entries when it goes.
struct ImageRegistry
{
    struct Entry
    {
        juce::int64 hash;
        juce::Image image;
        const SkinManager* owner;
    };

    juce::CriticalSection lock;
    std::vector<Entry> entries;

    static ImageRegistry& get()
    {
        static ImageRegistry registry;
        return registry;
    }

    void add (juce::int64 hash, const juce::Image& image, const SkinManager* owner)
    {
        if (! image.isValid())
            return;

        const juce::ScopedLock sl (lock);
        entries.push_back ({ hash, image, owner });
    }

    juce::Image find (juce::int64 hash)
    {
        const juce::ScopedLock sl (lock);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->hash == hash)
                return it->image;
        return {};
    }

    void removeOwnedBy (const SkinManager* owner)
    {
        const juce::ScopedLock sl (lock);
        entries.erase (
            std::remove_if (entries.begin(), entries.end(), [owner] (const Entry& e) { return e.owner == owner; }),
            entries.end());
    }
};

bool endsWithIgnoringCase (const juce::String& name, const char* suffix)
{
    return name.endsWithIgnoreCase (suffix);
}
} // namespace

juce::Image getSkinImage (juce::int64 nameHash)
{
    auto image = ImageRegistry::get().find (nameHash);
    if (image.isNull())
        image = ImageRegistry::get().find (juce::String (missingImageName).hashCode64());
    return image;
}

juce::Image getSkinImage (const juce::String& memberName)
{
    return getSkinImage (memberName.hashCode64());
}

//==============================================================================
SkinManager::SkinManager()
    : juce::FileBasedDocument (".xml", "*.xml", "Load Skin", "Save Skin")
{
}

SkinManager::~SkinManager()
{
    ImageRegistry::get().removeOwnedBy (this);
}

juce::Result SkinManager::checkRoot()
{
    if (skinRoot == nullptr || ! skinRoot->getTagName().equalsIgnoreCase ("SKIN"))
    {
        skinRoot.reset();
        return juce::Result::fail (notValid);
    }

    skinArchiveName = skinRoot->getStringAttribute ("skin");
    foundEngineVersion = skinRoot->getDoubleAttribute ("skinEngineVersion", 0.0);

    // The version is checked before the archive name, so an old skin reports why it was refused.
    if (foundEngineVersion != expectedEngineVersion)
    {
        skinRoot.reset();
        return juce::Result::fail ("Wrong Skin Engine Version; " + juce::String (foundEngineVersion) +
                                   " != " + juce::String (expectedEngineVersion));
    }

    if (skinArchiveName.isEmpty())
    {
        skinRoot.reset();
        return juce::Result::fail (notValid);
    }

    return juce::Result::ok();
}

juce::Result SkinManager::loadFromXmlText (const juce::MemoryBlock& xmlBytes, double expectedVersion)
{
    skinRoot.reset();
    expectedEngineVersion = expectedVersion;
    skinRoot = parseXmlText (xmlBytes);

    const auto result = checkRoot();
    skinLoaded = result.wasOk();
    return result;
}

juce::Result SkinManager::loadArchive (juce::ZipFile& archive)
{
    if (archive.getNumEntries() == 0)
        return juce::Result::fail (notValid);

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (i));
        if (stream == nullptr)
            continue;

        const auto name = archive.getEntry (i)->filename;
        juce::MemoryBlock bytes;
        stream->readIntoMemoryBlock (bytes);
        juce::MemoryInputStream member (bytes, false);

        if (auto* format = juce::ImageFileFormat::findImageFormatForStream (member))
        {
            ImageRegistry::get().add (name.hashCode64(), format->decodeImage (member), this);
        }
        else if (endsWithIgnoringCase (name, ".svg"))
        {
            drawableNames.add (name);
            drawables.add (juce::Drawable::createFromImageData (bytes.getData(), bytes.getSize()).release());
        }
        else if (endsWithIgnoringCase (name, ".stf"))
        {
            typefaceNames.add (name);
            typefaces.add (new juce::CustomTypeface (member));
        }
        else if (endsWithIgnoringCase (name, ".ttf"))
        {
            convertTrueTypeMember (name);
        }
    }

    return juce::Result::ok();
}

// A skin author's aid: writes the ".stf" twin of a ".ttf" member from the installed font of that name, into
// the working folder, where it can be packed into the next archive. The member's own bytes are not used.
// A member name comes from the archive, so one that would lead out of the working folder is passed over,
// and the twin is written whole or not at all: a file left half-written would never be written again.
void SkinManager::convertTrueTypeMember (const juce::String& memberName)
{
    if (juce::File::isAbsolutePath (memberName) || memberName.contains (".."))
        return;

    const auto target =
        juce::File::getCurrentWorkingDirectory().getChildFile (memberName.replace (".ttf", ".stf", true));
    if (target.exists())
        return;

    const juce::Font font (memberName.dropLastCharacters (4), 10.0f, juce::Font::plain);
    auto source = juce::Font::getDefaultTypefaceForFont (font);
    if (source == nullptr)
        return;

    juce::CustomTypeface converted;
    converted.addGlyphsFromOtherTypeface (*source, 0, 256);

    writeFileAtomically (target, [&converted] (juce::OutputStream& out) { return converted.writeToStream (out); });
}

juce::CustomTypeface* SkinManager::getTypeface (const juce::String& memberName) const
{
    auto lookUp = [this] (const juce::String& name) -> juce::CustomTypeface*
    {
        const auto index = typefaceNames.indexOf (name);
        return juce::isPositiveAndBelow (index, typefaces.size()) ? typefaces[index].get() : nullptr;
    };

    if (auto* face = lookUp (memberName))
        return face;

    return lookUp ("_missing_font.stf");
}

juce::Drawable* SkinManager::getDrawable (const juce::String& memberName) const
{
    const auto index = drawableNames.indexOf (memberName);
    return juce::isPositiveAndBelow (index, drawables.size()) ? drawables[index] : nullptr;
}

//==============================================================================
juce::String SkinManager::getDocumentTitle()
{
    const auto file = getFile();
    if (file.getFullPathName().isNotEmpty() && file.exists())
        return file.getFileNameWithoutExtension();
    return "Unnamed";
}

juce::Result SkinManager::loadDocument (const juce::File& file)
{
    skinRoot = parseXmlFile (file);

    const auto result = checkRoot();
    if (result.failed())
        return result;

    // Joined as text, as a skin author writes it: the archive sits beside the description. JUCE would open it,
    // and each member again, with a stream that waits on a pipe and reads a device without end: it reads from one
    // stream of ours over a regular file, or from none (no members, as for a missing archive).
    auto outcome = RegularFileOutcome::unreadable;
    juce::ZipFile archive (openRegularFile (juce::File (file.getParentDirectory().getFullPathName() +
                                                        juce::File::getSeparatorString() + skinArchiveName),
                                            outcome)
                               .release(),
                           true);
    return loadArchive (archive);
}

juce::Result SkinManager::saveDocument (const juce::File&)
{
    return juce::Result::fail ("Couldn't create Skin file.");
}

juce::File SkinManager::getLastDocumentOpened()
{
    return {};
}

void SkinManager::setLastDocumentOpened (const juce::File&) {}
} // namespace zr4
