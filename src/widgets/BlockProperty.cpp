/*
 * Reads one skin "BlockProperty" element into a tile's look record. Each group of attributes
 * follows its own rule: the borders are always overwritten, the images change only when an
 * attribute names one, the bypass icon, overlays and alphas are read only for the whole reading,
 * and the label fields are read only when a font is named. Values already in the record survive
 * wherever a rule skips them.
 */
#include "widgets/BlockProperty.h"

#include "skin/SkinManager.h"
#include "skin/SkinValues.h"

namespace zr4
{
void readBlockProperty (const SkinManager* skin, const juce::XmlElement* element, BlockProperty& property,
                        BlockPropertyParts parts)
{
    // The tile-look reading goes on without a skin store and passes the null pointer on to
    // skin::font. Only the whole reading gives up when the store is missing.
    const bool whole = parts == BlockPropertyParts::whole;
    if (element == nullptr || (whole && skin == nullptr))
        return;

    const auto& e = *element;
    // Pairing each attribute with its field lets one loop read them all. Every listed width and
    // colour is written on each call, so a value copied in before never survives a read.
    const std::pair<const char*, std::int32_t*> widths[] = {
        { "borderWidth", &property.borderWidth },
        { "borderWidthOver", &property.borderWidthOver },
        { "borderWidthDown", &property.borderWidthDown },
        { "borderWidthBypassed", &property.borderWidthBypassed },
    };
    const std::pair<const char*, juce::uint32*> colours[] = {
        { "borderColor", &property.borderColor },
        { "borderColorOver", &property.borderColorOver },
        { "borderColorDown", &property.borderColorDown },
        { "borderColorBypassed", &property.borderColorBypassed },
    };
    for (const auto& [attribute, field] : widths)
        *field = skin::integer (e, attribute);
    for (const auto& [attribute, field] : colours)
        *field = skin::colour (e, attribute).getARGB();

    // A null field skips the attribute. That is how the tile-look reading leaves the bypass icon
    // and both overlays as they were, while "icon" is read either way.
    const std::pair<const char*, juce::Image*> images[] = {
        { "bypassIcon", whole ? &property.bypassIcon : nullptr },
        { "icon", &property.icon },
        { "overlay1", whole ? &property.overlay1 : nullptr },
        { "overlay2", whole ? &property.overlay2 : nullptr },
    };
    // An empty or absent attribute keeps the current image rather than clearing it.
    for (const auto& [attribute, field] : images)
        if (field != nullptr && e.getStringAttribute (attribute).isNotEmpty())
            *field = skin::image (e, attribute);

    if (whole)
    {
        property.overlayAlphaActive = (float) skin::real (e, "overlayAlphaActive");
        property.overlayAlphaInactive = (float) skin::real (e, "overlayAlphaInactive");
    }

    // Returning here leaves hasFont and every label field untouched. A record that had a font
    // before keeps it, since nothing here resets hasFont to 0.
    const auto typeface = e.getStringAttribute ("font");
    if (typeface.isEmpty())
        return;

    property.hasFont = 1;
    property.fontSize = skin::integer (e, "fontSize");
    // The font is built from the integer size just read, converted to float, so "fontSize" must be
    // read before this line.
    property.font = skin::font (skin, typeface, (float) property.fontSize);
    property.fontColor = skin::colour (e, "fontColor").getARGB();
    property.fontColorOver = skin::colour (e, "fontColorOver").getARGB();
    property.text = e.getStringAttribute ("text");
    property.textOver = e.getStringAttribute ("textOver");
    property.justify = skin::integer (e, "justify");
}
} // namespace zr4
