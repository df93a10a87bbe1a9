#pragma once

#include "link/CodeNameEntry.h"

namespace zr4
{
class EffectLayoutManager;

//==============================================================================
/*
    The names the layout document uses, as {code, text} tables: effect layouts (code = effect type), blocks
    (code = block id) and page layouts (code = the index the skin's page geometry is keyed by); then the
    control types, label styles and looper MIDI controllers that the control reader knows.

    Thread: any; the tables are constant.
*/

extern const CodeNameEntry effectLayoutNames[];
extern const CodeNameEntry blockIdNames[];
extern const CodeNameEntry pageLayoutNames[];

extern const CodeNameEntry controlTypeNames[];
extern const CodeNameEntry labelStyleNames[];
extern const CodeNameEntry looperControllerNames[];

/** Hands the effect-layout, block and page-layout names to the layout model, row by row in table order, as
    the application does before loading the document. */
void addLayoutNameTables (EffectLayoutManager& layouts);
} // namespace zr4
