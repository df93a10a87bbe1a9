#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
class SkinManager;

/** Readers of the skin's value syntax. Every reader treats a missing attribute as a request for its default:
    colours read as transparent, numbers as the given default (0 unless a reader says otherwise). */
namespace skin
{
/** The first child of parent whose tag name equals tag, compared without regard to case; null when parent is
    null or has none. (JUCE 7's own lookup asserts when the case differs.) */
juce::XmlElement* findChild (const juce::XmlElement* parent, juce::StringRef tag);

/** The first child named "Widget" (any case) whose attribute "name" equals name exactly; null when none. */
juce::XmlElement* findWidget (const juce::XmlElement* section, juce::StringRef name);

/** True when the attribute is present with a non-empty value: what "optional" means for a skin attribute. */
bool isGiven (const juce::XmlElement& e, juce::StringRef attribute);

/** AARRGGBB: every hexadecimal digit of the text counts, other characters are skipped; missing gives 0. */
juce::Colour colour (const juce::XmlElement& e, juce::StringRef attribute);

/** x,y,w,h separated by commas, semicolons or white space; missing numbers are 0. */
juce::Rectangle<int> rectangle (const juce::XmlElement& e, juce::StringRef attribute);

/** The leading integer of the text, or the default when the attribute is missing. */
int integer (const juce::XmlElement& e, juce::StringRef attribute, int defaultValue = 0);

/** A real number, or the default when the attribute is missing. */
double real (const juce::XmlElement& e, juce::StringRef attribute, double defaultValue = 0.0);

/** True when the text starts with 1, t, T, y or Y; the default when the attribute is missing. */
bool flag (const juce::XmlElement& e, juce::StringRef attribute, bool defaultValue = false);

/** The image the attribute names; a null image when the attribute is missing or empty. */
juce::Image image (const juce::XmlElement& e, juce::StringRef attribute);

/** A font from the skin's typeface of that member name at the given height. A name the skin lacks (or no
    skin) gives the default font at that height: a font is never built from a null typeface. */
juce::Font font (const SkinManager* skin, const juce::String& typefaceName, float height);
} // namespace skin
} // namespace zr4
