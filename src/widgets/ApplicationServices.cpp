/*
 * find prefers the one override pointer over the application instance. ScopedOverride saves the
 * previous pointer and puts it back when it goes, so nested overrides unwind in reverse order.
 */
#include "widgets/ApplicationServices.h"

namespace zr4
{
namespace
{
ApplicationServices* overrideServices = nullptr;
} // namespace

ApplicationServices* ApplicationServices::find()
{
    if (overrideServices != nullptr)
        return overrideServices;

    return dynamic_cast<ApplicationServices*> (juce::JUCEApplicationBase::getInstance());
}

ApplicationServices::ScopedOverride::ScopedOverride (ApplicationServices& replacement)
    : previous (overrideServices)
{
    overrideServices = &replacement;
}

ApplicationServices::ScopedOverride::~ScopedOverride()
{
    overrideServices = previous;
}
} // namespace zr4
