// JUCE's juce_gui_basics as installed, without the build's patches: what each tree of DisablingWithTheKeys.h hears, for
// the tests to hold the patched build to. Writes, for each case in the table's order, a line holding the number of
// lines of its record, then those lines.
#include "widgets/DisablingWithTheKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;

    for (const auto& c : zr4::testing::disablingCases())
    {
        const auto record = zr4::testing::recordOf (c);
        std::cout << record.size() << '\n';

        for (const auto& line : record)
            std::cout << line << '\n';
    }

    return 0;
}
