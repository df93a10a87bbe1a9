#include "panels/GridUnitContent.h"

namespace zr4
{
GridUnitContent::GridUnitContent (MainAppWindow*)
    : PlaceholderPanel ("Block grid", { 0, 160, 1024, 200 }, true)
{
}
} // namespace zr4
