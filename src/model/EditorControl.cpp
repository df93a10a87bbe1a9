/*
 * Construction, release and the visibility test of a layout control; hasControllingValue refuses
 * values outside the 16-bit range before it searches.
 */
#include "model/EditorControl.h"

namespace zr4
{
EditorControl::EditorControl() = default;
EditorControl::~EditorControl() = default;

void EditorControl::destroyAndDelete (EditorControl* control)
{
    delete control;
}

bool EditorControl::hasControllingValue (int value) const
{
    return controlled && value >= 0 && value <= 0xffff && controllingValues.contains ((std::uint16_t) value);
}
} // namespace zr4
