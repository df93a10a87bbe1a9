#include "panels/ControlUnitContent.h"

namespace zr4
{
ControlUnitContent::ControlUnitContent (MainAppWindow*)
    : PlaceholderPanel ("Control unit", { 0, 0, 1024, 160 }, true)
{
}
} // namespace zr4
