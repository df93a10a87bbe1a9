// The XML guard beside JUCE's parser: every text the guard passes, JUCE's parser reads without an error and
// no deeper than the guard's limit. An error would mean that JUCE read the text otherwise than the guard did,
// which is how a quoted value once reached JUCE as tens of thousands of levels of markup.

#include "base/XmlTextGuard.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
/** Levels of elements, text left out; counted without recursion, so a tree too deep for the stack is counted
    rather than overflowing it a second time. */
int elementDepth (const juce::XmlElement& root)
{
    std::vector<std::pair<const juce::XmlElement*, int>> pending{ { &root, 1 } };
    int deepest = 0;

    while (! pending.empty())
    {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        deepest = std::max (deepest, depth);

        for (auto* child = element->getFirstChildElement(); child != nullptr; child = child->getNextElement())
            if (! child->isTextElement())
                pending.push_back ({ child, depth + 1 });
    }

    return deepest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (zr4::checkXmlText (data, size).failed())
        return 0;

    juce::XmlDocument document (juce::String::createStringFromData (data, (int) size));
    const auto root = document.getDocumentElement();

    if (root == nullptr || document.getLastParseError().isNotEmpty())
    {
        std::fprintf (stderr, "The guard passed a text JUCE's parser finds fault with: %s\n",
                      document.getLastParseError().toRawUTF8());
        std::abort();
    }

    if (const auto depth = elementDepth (*root); depth > zr4::maxXmlNesting)
    {
        std::fprintf (stderr, "The guard passed a text JUCE's parser reads %d levels deep\n", depth);
        std::abort();
    }

    return 0;
}
