#include "library/PresetListContent.h"

namespace zr4
{
PresetListContent::PresetListContent()
    : PlaceholderPanel ("Preset list", { 212, 60, 600, 527 }, false)
{
}
} // namespace zr4
