#include "widgets/SystemOpener.h"

namespace zr4
{
namespace
{
SystemOpener* overrideOpener = nullptr;
} // namespace

SystemOpener& SystemOpener::getInstance()
{
    if (overrideOpener != nullptr)
        return *overrideOpener;

    static SystemOpener real;
    return real;
}

SystemOpener::ScopedOverride::ScopedOverride (SystemOpener& replacement)
    : previous (overrideOpener)
{
    overrideOpener = &replacement;
}

SystemOpener::ScopedOverride::~ScopedOverride()
{
    overrideOpener = previous;
}

bool SystemOpener::open (const juce::File& file)
{
    return file.startAsProcess();
}

void SystemOpener::reveal (const juce::File& file)
{
    file.revealToUser();
}
} // namespace zr4
