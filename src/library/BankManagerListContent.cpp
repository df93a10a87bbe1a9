#include "library/BankManagerListContent.h"

namespace zr4
{
BankManagerListContent::BankManagerListContent (MainAppWindow*)
    : PlaceholderPanel ("Preset manager", { 0, 0, 1024, 647 }, false)
{
}
} // namespace zr4
