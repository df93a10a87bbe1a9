// JUCE's juce_core as installed, without the build's patches: what it makes of each text a test hands over, for the
// test to hold the patched build to. Reads the file it is given, one text a line written in hex; writes, for each, a
// line holding the number of cuts and then one line a cut, in hex (test::utf8CutsOf). Given "--list", a folder and
// a wildcard, writes JUCE's listing of that folder instead, one path a line, in hex (test::listingOf).
#include "base/Utf8Cuts.h"

#include <fstream>
#include <iostream>
#include <string>

int main (int argc, char** argv)
{
    if (argc == 4 && std::string (argv[1]) == "--list")
    {
        for (const auto& path :
             zr4::test::listingOf (juce::File (juce::String::fromUTF8 (argv[2])), juce::String::fromUTF8 (argv[3])))
            std::cout << zr4::test::toHex (path) << '\n';

        return 0;
    }

    if (argc != 2)
        return 2;

    std::ifstream texts (argv[1]);
    std::string line;

    while (std::getline (texts, line))
    {
        const auto cuts = zr4::test::utf8CutsOf (zr4::test::fromHex (line));
        std::cout << cuts.size() << '\n';

        for (const auto& cut : cuts)
            std::cout << zr4::test::toHex (cut) << '\n';
    }

    return 0;
}
