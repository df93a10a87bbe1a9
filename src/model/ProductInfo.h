#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
/** Names the program goes by: the window title, the settings folder and the layout file's owner check. */
struct ProductInfo
{
    static const char* const productName;
    static const char* const companyName;

    /** The program's own version, shown in the About box and the firmware messages and compared with the update
        feed. (The application object reports "1.0.0" to the framework.) */
    static constexpr int versionMajor = 1, versionMinor = 7, versionRevision = 0;

    /** "1.7.0". */
    static juce::String versionText();

    /** "ZR4-Edit version 1.07.00": how the firmware messages name the program. */
    static juce::String programVersionText();
};
} // namespace zr4
