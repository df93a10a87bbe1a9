// Builds the skin archive the program carries: draws the images, converts the typefaces and zips them with the
// skin and layout descriptions. Usage:
//   zr4_skingen <archive.zip> <font folder> <__components.xml> <__block_layout.xml | -> [<part.xml> ...]
// The layout description is packed unless it is "-". Each part file holds a <SkinSections> root whose children
// are sections of the skin description; they join the root of __components.xml in the order given, so every
// panel keeps its sections in a file of its own. The same inputs always give the same archive bytes.

#include "SkinImages.h"
#include "SkinTypefaces.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <map>
#include <memory>

namespace
{
// A fixed stamp, so the archive does not change from one build to the next.
const juce::Time memberTime (2024, 0, 1, 12, 0, 0, 0, true);

void add (juce::ZipFile::Builder& zip, const juce::String& name, const juce::MemoryBlock& bytes, int level)
{
    zip.addEntry (new juce::MemoryInputStream (bytes, true), level, name, memberTime);
}

int fail (const juce::String& message)
{
    std::cerr << "zr4_skingen: " << message << std::endl;
    return 1;
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, juce::String& error)
{
    juce::XmlDocument doc (file);
    auto root = doc.getDocumentElement();
    if (root == nullptr)
        error = file.getFullPathName() + ": " + doc.getLastParseError();
    return root;
}

// Two parts defining one section would leave the reader to pick whichever comes first: refuse it here, where
// the author sees which files clash. A section is known by its tag and, where it has one, its name.
juce::String sectionKey (const juce::XmlElement& e)
{
    return e.getTagName() + "/" + e.getStringAttribute ("name");
}

juce::MemoryBlock joinSkinDescription (const juce::File& rootFile, const juce::StringArray& parts, juce::String& error)
{
    auto root = parseFile (rootFile, error);
    if (root == nullptr)
        return {};

    std::map<juce::String, juce::String> owners;
    for (auto* section : root->getChildIterator())
        owners[sectionKey (*section)] = rootFile.getFileName();

    for (const auto& path : parts)
    {
        const juce::File file (path);
        auto part = parseFile (file, error);
        if (part == nullptr)
            return {};
        if (part->getTagName() != "SkinSections")
        {
            error = file.getFullPathName() + ": the root element must be SkinSections";
            return {};
        }

        while (auto* section = part->getFirstChildElement())
        {
            const auto key = sectionKey (*section);
            if (const auto known = owners.find (key); known != owners.end())
            {
                error = file.getFileName() + " defines " + key + ", which " + known->second + " defines too";
                return {};
            }
            owners[key] = file.getFileName();
            part->removeChildElement (section, false);
            root->addChildElement (section);
        }
    }

    juce::MemoryOutputStream out;
    root->writeTo (out);
    return out.getMemoryBlock();
}
} // namespace

int main (int argc, char** argv)
{
    // Releases the framework's glyph and typeface caches on the way out.
    juce::ScopedJuceInitialiser_GUI juceLifetime;

    if (argc < 5)
        return fail ("usage: zr4_skingen <archive.zip> <font folder> <__components.xml> <__block_layout.xml | -> "
                     "[<part.xml> ...]");

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const juce::File archive (cwd.getChildFile (argv[1]));
    const juce::File fonts (cwd.getChildFile (argv[2]));
    const juce::File components (cwd.getChildFile (argv[3]));
    const juce::File layout (juce::String (argv[4]) == "-" ? juce::File() : cwd.getChildFile (argv[4]));

    juce::StringArray parts;
    for (int i = 5; i < argc; ++i)
        parts.add (cwd.getChildFile (argv[i]).getFullPathName());

    juce::String error;
    const auto componentsBytes = joinSkinDescription (components, parts, error);
    if (componentsBytes.isEmpty())
        return fail (error);

    const auto typefaces = zr4::skingen::buildTypefaces (fonts, error);
    if (typefaces.empty())
        return fail (error);

    juce::ZipFile::Builder zip;
    add (zip, "__components.xml", componentsBytes, 9);

    if (layout != juce::File())
    {
        juce::MemoryBlock layoutBytes;
        if (! layout.loadFileAsData (layoutBytes))
            return fail ("cannot read " + layout.getFullPathName());
        add (zip, "__block_layout.xml", layoutBytes, 9);
    }

    for (const auto& [name, face] : typefaces)
        add (zip, name, zr4::skingen::typefaceBytes (*face), 0);

    juce::PNGImageFormat png;
    const auto images = zr4::skingen::buildImages (typefaces, error);
    if (images.empty())
        return fail (error);

    for (const auto& [name, image] : images)
    {
        juce::MemoryOutputStream out;
        if (! png.writeImageToStream (image, out))
            return fail ("cannot encode " + name);
        add (zip, name, out.getMemoryBlock(), 0);
    }

    archive.getParentDirectory().createDirectory();
    juce::TemporaryFile temp (archive);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || ! zip.writeToStream (out, nullptr))
            return fail ("cannot write " + archive.getFullPathName());
    }
    if (! temp.overwriteTargetFileWithTemporary())
        return fail ("cannot replace " + archive.getFullPathName());

    return 0;
}
