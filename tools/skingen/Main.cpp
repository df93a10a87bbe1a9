// Builds the skin archive the program carries: draws the images, converts the typefaces and zips them with the
// skin and layout descriptions. Usage:
//   zr4_skingen <archive.zip> <font folder> <__components.xml> [<__block_layout.xml>]
// The layout description is packed when the file exists. The same inputs always give the same archive bytes.

#include "SkinImages.h"
#include "SkinTypefaces.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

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
} // namespace

int main (int argc, char** argv)
{
    // Releases the framework's glyph and typeface caches on the way out.
    juce::ScopedJuceInitialiser_GUI juceLifetime;

    if (argc < 4)
        return fail ("usage: zr4_skingen <archive.zip> <font folder> <__components.xml> [<__block_layout.xml>]");

    const juce::File archive (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File fonts (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    const juce::File components (juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));
    const juce::File layout (argc > 4 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[4]) : juce::File());

    juce::MemoryBlock componentsBytes;
    if (! components.loadFileAsData (componentsBytes))
        return fail ("cannot read " + components.getFullPathName());

    juce::String error;
    const auto typefaces = zr4::skingen::buildTypefaces (fonts, error);
    if (typefaces.empty())
        return fail (error);

    juce::ZipFile::Builder zip;
    add (zip, "__components.xml", componentsBytes, 9);

    if (layout != juce::File() && layout.existsAsFile())
    {
        juce::MemoryBlock layoutBytes;
        if (! layout.loadFileAsData (layoutBytes))
            return fail ("cannot read " + layout.getFullPathName());
        add (zip, "__block_layout.xml", layoutBytes, 9);
    }

    for (const auto& [name, face] : typefaces)
        add (zip, name, zr4::skingen::typefaceBytes (*face), 0);

    juce::PNGImageFormat png;
    for (const auto& [name, image] : zr4::skingen::buildImages (typefaces))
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
