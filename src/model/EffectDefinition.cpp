/*
 * Keeps one effect type's parameter definitions in an owned list. addParam appends a zeroed entry
 * without checking for duplicates, and findParam returns the first entry whose id matches after
 * truncation to 16 bits.
 */
#include "model/EffectDefinition.h"

namespace zr4
{
EffectDefinition::EffectDefinition (std::uint16_t effectTypeOfDefinition)
    : effectType (effectTypeOfDefinition)
{
}

EffectDefinition::~EffectDefinition() = default;

ParamDefinition* EffectDefinition::findParam (int paramId) const
{
    for (auto* param : params)
        if (param->paramId == (std::int16_t) paramId)
            return param;

    return nullptr;
}

ParamDefinition& EffectDefinition::addParam (int paramId)
{
    auto* param = params.add (new ParamDefinition());
    param->paramId = (std::int16_t) paramId;
    return *param;
}

void EffectDefinition::clear()
{
    params.clear();
}
} // namespace zr4
