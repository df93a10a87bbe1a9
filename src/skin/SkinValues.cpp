/*
 * Reads typed values out of skin XML elements. The child and widget lookups compare tag names
 * without regard to case. The attribute readers fall back to a default, a null image or the
 * default font, so a sparse skin section still gives usable values.
 */
#include "skin/SkinValues.h"

#include "skin/SkinManager.h"

namespace zr4::skin
{
juce::XmlElement* findChild (const juce::XmlElement* parent, juce::StringRef tag)
{
    if (parent == nullptr)
        return nullptr;

    for (auto* child : parent->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}

juce::XmlElement* findWidget (const juce::XmlElement* section, juce::StringRef name)
{
    if (section == nullptr)
        return nullptr;

    for (auto* child : section->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("Widget") && child->getStringAttribute ("name") == name)
            return child;

    return nullptr;
}

bool isGiven (const juce::XmlElement& e, juce::StringRef attribute)
{
    return e.getStringAttribute (attribute).isNotEmpty();
}

juce::Colour colour (const juce::XmlElement& e, juce::StringRef attribute)
{
    // A missing attribute reads as the empty string; that text gives 0, which is a fully
    // transparent colour.
    return juce::Colour ((juce::uint32) e.getStringAttribute (attribute).getHexValue32());
}

juce::Rectangle<int> rectangle (const juce::XmlElement& e, juce::StringRef attribute)
{
    return juce::Rectangle<int>::fromString (e.getStringAttribute (attribute));
}

int integer (const juce::XmlElement& e, juce::StringRef attribute, int defaultValue)
{
    return e.getIntAttribute (attribute, defaultValue);
}

double real (const juce::XmlElement& e, juce::StringRef attribute, double defaultValue)
{
    return e.getDoubleAttribute (attribute, defaultValue);
}

bool flag (const juce::XmlElement& e, juce::StringRef attribute, bool defaultValue)
{
    return e.getBoolAttribute (attribute, defaultValue);
}

juce::Image image (const juce::XmlElement& e, juce::StringRef attribute)
{
    const auto name = e.getStringAttribute (attribute);
    // The empty name is caught here because getSkinImage answers an unknown name with the
    // missing-image picture, not with a null image.
    return name.isEmpty() ? juce::Image() : getSkinImage (name);
}

juce::Font font (const SkinManager* skin, const juce::String& typefaceName, float height)
{
    // The store's raw pointer is wrapped in a Typeface::Ptr, which adds a reference, so the font
    // shares ownership with the store's reference-counted array.
    if (skin != nullptr && typefaceName.isNotEmpty())
        if (auto* face = skin->getTypeface (typefaceName))
            return juce::Font (juce::Typeface::Ptr (face)).withHeight (height);

    return juce::Font (height);
}
} // namespace zr4::skin
