#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <utility>
#include <vector>

namespace zr4::skingen
{
using Typefaces = std::map<juce::String, juce::ReferenceCountedObjectPtr<juce::CustomTypeface>>;
using NamedImage = std::pair<juce::String, juce::Image>;

/** One area of the skin's images: a panel or a family of widgets, drawn by one function in a source file of
    its own under images/. An area registers itself with a file-scope object:

        const ImageArea area ("knob", [] (const Typefaces& faces, std::vector<NamedImage>& images) { ... });

    Areas run in the order of their names, so the archive does not depend on the order the linker chose. */
struct ImageArea
{
    using Painter = void (*) (const Typefaces&, std::vector<NamedImage>&);

    ImageArea (const char* name, Painter painter);
};

/** Draws every image of the skin, in a fixed order and with fixed member names. The drawing is procedural and
    depends on nothing but the typefaces, so the same program always yields the same pixels. Fails (empty result,
    error set) when two areas share a name or two images share a member name. */
std::vector<NamedImage> buildImages (const Typefaces& typefaces, juce::String& error);
} // namespace zr4::skingen
