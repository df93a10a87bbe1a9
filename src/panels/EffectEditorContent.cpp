#include "panels/EffectEditorContent.h"

namespace zr4
{
EffectEditorContent::EffectEditorContent (MainAppWindow*)
    : PlaceholderPanel ("Effect editor", { 0, 360, 1024, 287 }, true)
{
}
} // namespace zr4
