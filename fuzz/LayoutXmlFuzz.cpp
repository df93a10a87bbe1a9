// The page layouts ("__block_layout.xml") through the XML guard, then the layout model's reader.

#include "FuzzSupport.h"
#include "base/XmlTextGuard.h"
#include "model/LayoutNameTables.h"
#include "model/Zr4EffectLayoutManager.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    if (auto root = parseXmlText (fuzz::blockOf (data, size)))
    {
        Zr4EffectLayoutManager layouts;
        addLayoutNameTables (layouts);
        layouts.loadLayouts (*root);
    }

    return 0;
}
