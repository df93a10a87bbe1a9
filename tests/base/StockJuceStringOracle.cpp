// JUCE's juce_core as installed, without the build's patches: what it makes of each text a test hands over, for the
// test to hold the patched build to. Reads the file it is given, one text a line written in hex; writes, for each, a
// line holding the number of cuts and then one line a cut, in hex (test::utf8CutsOf).
#include "base/Utf8Cuts.h"

#include <fstream>
#include <iostream>
#include <string>

int main (int argc, char** argv)
{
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
