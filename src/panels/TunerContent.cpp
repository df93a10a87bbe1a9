#include "panels/TunerContent.h"

namespace zr4
{
TunerContent::TunerContent (MainAppWindow*)
    : PlaceholderPanel ("Tuner", { 262, 150, 500, 300 }, false)
{
}
} // namespace zr4
