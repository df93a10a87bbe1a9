#pragma once

#include "skin/SkinManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace zr4::testing
{
/** Small skins made inside a test, so a test shows exactly which members a behaviour needs. */
using Member = std::pair<juce::String, juce::MemoryBlock>;

inline juce::MemoryBlock pngOf (juce::Colour colour, int width = 2, int height = 2)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** A typeface whose only glyph is a square at 'A', told apart by its family name. */
inline juce::MemoryBlock stfNamed (const juce::String& family)
{
    juce::CustomTypeface face;
    face.setCharacteristics (family, 0.8f, false, false, ' ');
    juce::Path square;
    square.addRectangle (0.0f, -0.7f, 0.6f, 0.7f);
    face.addGlyph ('A', square, 0.7f);
    juce::MemoryOutputStream out;
    face.writeToStream (out);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock textOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

inline juce::MemoryBlock zipOf (const std::vector<Member>& members)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, bytes] : members)
        builder.addEntry (new juce::MemoryInputStream (bytes, true), 6, name, juce::Time (2024, 0, 1, 12, 0));
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

inline juce::Result loadArchiveInto (SkinManager& skin, const std::vector<Member>& members)
{
    juce::ZipFile zip (new juce::MemoryInputStream (zipOf (members), true), true);
    return skin.loadArchive (zip);
}

/** Loads a description (root SKIN, engine 2.0, archive "test.zip") around the given sections, then the
    members. */
inline void loadSkin (SkinManager& skin, const juce::String& sections, const std::vector<Member>& members = {})
{
    const auto xml = "<SKIN skinEngineVersion=\"2.0\" skin=\"test.zip\">" + sections + "</SKIN>";
    skin.loadFromXmlText (textOf (xml), 2.0);
    if (! members.empty())
        loadArchiveInto (skin, members);
}

inline bool samePixels (const juce::Image& image, juce::Colour colour)
{
    return image.isValid() && image.getPixelAt (0, 0) == colour;
}
} // namespace zr4::testing
