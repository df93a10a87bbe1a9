// A component disabled while it, or a child of it, has the keys, in the build's patched juce_gui_basics, held side by
// side with JUCE's own as installed (zr4_stock_juce_focus_oracle runs the same trees, DisablingWithTheKeys.h). Where
// JUCE leaves the keys with a component, the patched build must give each tree exactly the record JUCE gives it; where
// JUCE gives them to nobody, and a dialog heard no key until a click in it, the build must give them to the component
// that can have them.
#include "widgets/DisablingWithTheKeys.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zr4
{
namespace
{
using Record = std::vector<std::string>;

/** A record cut into its steps, each ending in its "keys with" line. */
std::vector<Record> stepsOf (const Record& record)
{
    std::vector<Record> steps (1);
    for (const auto& line : record)
    {
        steps.back().push_back (line);
        if (line.rfind ("keys with ", 0) == 0)
            steps.emplace_back();
    }
    steps.pop_back();
    return steps;
}

/** The step at which the keys went from a component to nobody, or the number of steps. Nobody has them before the
    first. */
size_t stepLosingTheKeys (const std::vector<Record>& steps)
{
    const std::string nobody = "keys with nobody";
    for (size_t i = 1; i < steps.size(); ++i)
        if (steps[i].back() == nobody && steps[i - 1].back() != nobody)
            return i;
    return steps.size();
}

std::vector<Record> stockRecords()
{
    juce::ChildProcess stock;
    if (! stock.start (ZR4_STOCK_JUCE_FOCUS_ORACLE, juce::ChildProcess::wantStdOut))
        return {};

    juce::StringArray told;
    told.addLines (stock.readAllProcessOutput());
    if (stock.getExitCode() != 0)
        return {};

    std::vector<Record> records;
    for (int at = 0; at < told.size() && told[at].isNotEmpty();)
    {
        const auto count = told[at++].getIntValue();
        records.emplace_back();
        for (int i = 0; i < count && at < told.size(); ++i)
            records.back().push_back (told[at++].toStdString());
    }
    return records;
}

TEST (JuceDisabledComponentKeys, EachTreeHearsWhatStockJuceGivesItOrKeepsTheKeysItLost)
{
    const auto& cases = testing::disablingCases();
    const auto stock = stockRecords();
    ASSERT_EQ (stock.size(), cases.size()) << "the oracle did not run every case";

    for (size_t n = 0; n < cases.size(); ++n)
    {
        const auto& c = cases[n];
        SCOPED_TRACE (c.what);
        const auto record = testing::recordOf (c);
        const auto steps = stepsOf (record), stockSteps = stepsOf (stock[n]);
        ASSERT_EQ (steps.size(), c.steps.size());
        ASSERT_EQ (stockSteps.size(), c.steps.size());

        // Every step is JUCE's up to the one at which JUCE gave the keys to nobody, and every one of a tree whose keys
        // end where JUCE's do.
        const auto lost = stepLosingTheKeys (stockSteps);
        ASSERT_EQ (lost < stockSteps.size(), c.keysGoTo != nullptr)
            << (c.keysGoTo != nullptr ? "JUCE as installed no longer gives the keys to nobody here"
                                      : "JUCE as installed gives the keys to nobody here");

        const auto same = record.back() == stock[n].back() ? steps.size() : lost;
        for (size_t i = 0; i < same; ++i)
            EXPECT_EQ (steps[i], stockSteps[i]) << "at " << c.steps[i];

        if (c.keysGoTo != nullptr)
        {
            EXPECT_EQ (record.back(), std::string ("keys with ") + c.keysGoTo);
        }
    }
}
} // namespace
} // namespace zr4
