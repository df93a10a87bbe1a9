/*
 * Defines the program's name strings and formats its version. versionText joins the three numbers
 * plainly; programVersionText pads minor and revision to two digits.
 */
#include "model/ProductInfo.h"

namespace zr4
{
const char* const ProductInfo::productName = "ZR4-Edit";
const char* const ProductInfo::companyName = "Corvane Audio";

juce::String ProductInfo::versionText()
{
    return juce::String (versionMajor) + "." + juce::String (versionMinor) + "." + juce::String (versionRevision);
}

juce::String ProductInfo::programVersionText()
{
    // With 1, 7, 0 this gives minor "07" and revision "00".
    return juce::String (productName) + " version " + juce::String (versionMajor) + "." +
           juce::String (versionMinor).paddedLeft ('0', 2) + "." + juce::String (versionRevision).paddedLeft ('0', 2);
}
} // namespace zr4
