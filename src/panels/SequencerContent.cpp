#include "panels/SequencerContent.h"

namespace zr4
{
SequencerContent::SequencerContent (MainAppWindow*, Zr4EffectManager*, Zr4EffectLayoutManager*)
    : PlaceholderPanel ("Sequencer", { 112, 100, 800, 400 }, false)
{
}
} // namespace zr4
