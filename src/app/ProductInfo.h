#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
/** Names the program goes by: the window title, the settings folder and the layout file's owner check. */
struct ProductInfo
{
    static const char* const productName;
    static const char* const companyName;

    /** The program's own version text, as shown to the user. */
    static juce::String versionText();
};
} // namespace zr4
