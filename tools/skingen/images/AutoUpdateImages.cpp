// The update check's images: the OK and Cancel buttons of the notice and the progress view, with their words
// drawn in (the description leaves their labels empty).

#include "../SkinDrawing.h"

namespace zr4::skingen
{
namespace
{
void paintAutoUpdate (const Typefaces& faces, std::vector<NamedImage>& images)
{
    const std::pair<const char*, Look> looks[] = {
        { "up", Look::up }, { "over", Look::over }, { "down", Look::down }, { "disabled", Look::disabled }
    };

    for (const auto& [name, look] : looks)
    {
        images.emplace_back (juce::String ("update_ok_") + name + ".png", wordButton (faces, "OK", look));
        images.emplace_back (juce::String ("update_cancel_") + name + ".png", wordButton (faces, "Cancel", look));
    }
}

const ImageArea area ("autoUpdate", paintAutoUpdate);
} // namespace
} // namespace zr4::skingen
