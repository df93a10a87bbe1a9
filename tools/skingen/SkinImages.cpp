/*
 * Builds the skin's images from painters that register themselves: each ImageArea constructed
 * during static initialisation appends its name and painter to one shared list. buildImages works
 * on a name-sorted copy of that list, so the output order does not depend on link order, starts
 * with the fallback image, then lets every painter append its images, and returns nothing with an
 * error for a repeated area name or image name.
 */
#include "SkinImages.h"

#include "SkinDrawing.h"

#include <algorithm>
#include <set>
#include <string>

namespace zr4::skingen
{
namespace
{
struct RegisteredArea
{
    std::string name;
    ImageArea::Painter painter;
};

// Filled during static initialisation, before main runs; a function-local static avoids the order problem.
std::vector<RegisteredArea>& registry()
{
    static std::vector<RegisteredArea> areas;
    return areas;
}
} // namespace

ImageArea::ImageArea (const char* name, Painter painter)
{
    registry().push_back ({ name, painter });
}

std::vector<NamedImage> buildImages (const Typefaces& faces, juce::String& error)
{
    auto areas = registry();
    std::sort (areas.begin(), areas.end(), [] (const auto& a, const auto& b) { return a.name < b.name; });

    std::vector<NamedImage> images;
    images.emplace_back ("missing_image_release.png", missingImage());

    for (size_t i = 0; i < areas.size(); ++i)
    {
        // After sorting, equal names sit next to each other, so comparing neighbours finds every
        // duplicate.
        if (i > 0 && areas[i].name == areas[i - 1].name)
        {
            error = "two image areas are named " + juce::String (areas[i].name);
            return {};
        }
        areas[i].painter (faces, images);
    }

    std::set<juce::String> names;
    for (const auto& [name, image] : images)
        if (! names.insert (name).second)
        {
            error = "two images are named " + name;
            return {};
        }
    return images;
}
} // namespace zr4::skingen
