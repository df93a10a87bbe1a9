#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace zr4::skingen
{
/** Builds the skin's typefaces from the DejaVu font files (a free licence) in the given folder: every member
    name maps to a typeface holding the printable Latin-1 characters and a few punctuation marks. The symbol face
    adds the drop-down mark at character 214. Returns an empty map when a font file is missing. */
std::map<juce::String, juce::ReferenceCountedObjectPtr<juce::CustomTypeface>>
buildTypefaces (const juce::File& fontFolder, juce::String& error);

/** The typeface's stream form, as the skin store reads it back. */
juce::MemoryBlock typefaceBytes (juce::CustomTypeface& typeface);
} // namespace zr4::skingen
