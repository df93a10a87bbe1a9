#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <utility>
#include <vector>

namespace zr4::skingen
{
using Typefaces = std::map<juce::String, juce::ReferenceCountedObjectPtr<juce::CustomTypeface>>;
using NamedImage = std::pair<juce::String, juce::Image>;

/** Draws every image of the skin, in a fixed order and with fixed member names. The drawing is procedural and
    depends on nothing but the typefaces, so the same program always yields the same pixels. */
std::vector<NamedImage> buildImages (const Typefaces& typefaces);
} // namespace zr4::skingen
