/*
 * Supplies the program's fixed name strings and its version text, taken from the
 * ZR4_PROJECT_VERSION macro.
 */
#include "app/ProductInfo.h"

namespace zr4
{
const char* const ProductInfo::productName = "ZR4-Edit";
const char* const ProductInfo::companyName = "Corvane Audio";

juce::String ProductInfo::versionText()
{
    return ZR4_PROJECT_VERSION;
}
} // namespace zr4
