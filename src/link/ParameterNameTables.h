#pragma once

#include "link/CodeNameEntry.h"

namespace zr4
{
//==============================================================================
/*
    The code names of the parameters (COMP_THRESH, DELAY_TIME ...) that the page layouts use, one table per
    effect type: the only place where the program relates parameter names to the ids the unit uses. Both relay
    types share one table. Lookups go through nameForCode and codeForName (exact, case-sensitive text).

    Thread: any; the tables are constant.
*/

/** The table of an effect type (including the global block, the layout page and the modifier dialog);
    null for a type without one. */
const CodeNameEntry* parameterNameTable (int effectType);

/** The id of a parameter by its code name in the effect type's table ("DELAY_TYPE" of effectTypeDelay): how code
    that treats one parameter apart names it. -1 when the table lacks the name. */
int paramIdOf (int effectType, const char* codeName);

/** What a name resolves to in an effect type that has no table: a placeholder id, not one the unit knows. */
constexpr int unknownParamId = 666;
} // namespace zr4
