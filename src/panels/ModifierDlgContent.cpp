#include "panels/ModifierDlgContent.h"

namespace zr4
{
ModifierDlgContent::ModifierDlgContent (MainAppWindow*)
    : PlaceholderPanel ("Modifier", { 0, 0, 700, 500 }, false)
{
}
} // namespace zr4
