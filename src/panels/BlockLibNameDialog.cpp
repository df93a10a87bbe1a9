#include "panels/BlockLibNameDialog.h"

namespace zr4
{
BlockLibNameDialog::BlockLibNameDialog (SkinManager*)
    : PlaceholderPanel ("Block library name", { 312, 220, 400, 200 }, false)
{
}
} // namespace zr4
