#include "base/XmlTextGuard.h"
#include "model/PropertiesFileCheck.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace zr4
{
namespace
{
/** head, then part as often as it fits, then tail: a text of at most size bytes. */
std::string filled (const std::string& head, const std::string& part, const std::string& tail, size_t size)
{
    auto text = head;
    while (text.size() + part.size() + tail.size() <= size)
        text += part;

    return text + tail;
}

/** A name for each number, as short as names go: a letter, '_' or ':' first, then any name byte. */
std::string nameOf (size_t n)
{
    static const std::string first = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_:";
    static const std::string rest = first + "0123456789.-";
    std::string name (1, first[n % first.size()]);

    for (n /= first.size(); n > 0; n /= rest.size())
        name += rest[n % rest.size()];

    return name;
}

/** head, then a part made for each number as long as the text stays within size, then tail. */
std::string filledWith (const std::string& head, const std::function<std::string (size_t)>& part,
                        const std::string& tail, size_t size)
{
    auto text = head;
    for (size_t n = 0;; ++n)
    {
        const auto next = part (n);
        if (text.size() + next.size() + tail.size() > size)
            break;

        text += next;
    }

    return text + tail;
}

/** What JUCE's parser takes longest over per byte, found by trying: each as large as the guard lets through. */
std::string worstText (int which)
{
    constexpr auto size = maxXmlTextBytes;
    const auto value = [] (const std::string& part)
    { return "<v a=\"" + filled ({}, part, {}, maxXmlValueBytes) + "\"/>"; };

    switch (which)
    {
    case 0:
        return filled ("<r>", value ("a&lt;"), "</r>", size);
    case 1:
        return filled ("<r>", value ("&lt;"), "</r>", size);
    case 2:
        return filled ("<r>", "x<b/>", "</r>", size);
    case 3:
        return filled ("<r>", "<a/>", "</r>", size);
    case 4:
        return filled ("<r>", "&lt;", "</r>", size);
    case 5:
        return filledWith (
            "<r>", [] (size_t n) { return "<" + nameOf (n) + "/>"; }, "</r>", size);
    case 6:
        return filledWith (
            "<r", [] (size_t n) { return " " + nameOf (n) + "=''"; }, "/>", size);
    default:
        return {};
    }
}

const char* const worstTextNames[] = {
    "values of a&lt; each as long as allowed",
    "values of &lt; each as long as allowed",
    "text broken by elements",
    "empty elements",
    "text of &lt;",
    "elements of different names",
    "attributes of different names",
};

/** The guard and JUCE's parser together, as every reader of XML runs them, on the worst texts the guard passes. */
void theWorstTextTheGuardPassesIsReadQuickly (benchmark::State& state)
{
    const auto text = worstText ((int) state.range (0));
    const juce::MemoryBlock block (text.data(), text.size());
    state.SetLabel (worstTextNames[state.range (0)]);

    if (const auto check = checkXmlText (block); check.failed())
    {
        state.SkipWithError (check.getErrorMessage().toRawUTF8());
        return;
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (parseXmlText (block));

    state.counters["bytes"] = (double) text.size();
}

BENCHMARK (theWorstTextTheGuardPassesIsReadQuickly)->DenseRange (0, 6)->Unit (benchmark::kMillisecond);

/** Texts the guard once passed: the settings value of 2.5 MB of "&lt;" that held a start back for seconds, and
    the port name nested 40,000 levels deep as JUCE's writer escapes it. Refused now, after how long. */
void aValueThatOnceCostItsSquareIsRefusedQuickly (benchmark::State& state)
{
    const auto bytes =
        state.range (0) == 0
            ? filled ("<PROPERTIES><VALUE name=\"MIDI_OUT\" val=\"", "&lt;", "\"/></PROPERTIES>", 2500 * 1000)
            : "<PROPERTIES><VALUE name=\"MIDI_OUT\" val=\"" + filled ({}, "&lt;a&gt;", {}, 40000 * 9) +
                  filled ({}, "&lt;/a&gt;", {}, 40000 * 10) + "\"/></PROPERTIES>";
    const juce::MemoryBlock block (bytes.data(), bytes.size());
    state.SetLabel (state.range (0) == 0 ? "2.5 MB of &lt;" : "the port name nested 40,000 deep");

    for (auto _ : state)
        benchmark::DoNotOptimize (parseXmlText (block));

    state.counters["bytes"] = (double) bytes.size();
}

BENCHMARK (aValueThatOnceCostItsSquareIsRefusedQuickly)->DenseRange (0, 1)->Unit (benchmark::kMillisecond);

/** A settings file read as a start reads it: the check, then juce::PropertiesFile, whose loader takes the square of
    the number of entries and compares keys as long as they agree. With as many entries as a settings file may hold,
    read: with short keys, and with keys as long as a key may be that differ only at their end; with as many as fit
    in what the guard passes, refused by the check; the same read by juce::PropertiesFile unchecked, as a start once
    did; and as many entries as allowed with keys of 470 bytes, refused by the check and read unchecked. */
void aSettingsFileOfTheMostEntriesIsReadQuickly (benchmark::State& state)
{
    const auto which = state.range (0);
    const size_t keyBytes = which == 3 ? (size_t) maxPropertiesKeyBytes : which >= 4 ? 470 : 0;
    // The padding ends in a character no name holds, so that each key stays its own.
    const auto key = [keyBytes] (size_t n)
    {
        const auto name = nameOf (n);
        return keyBytes > name.size() ? std::string (keyBytes - name.size() - 1, 'K') + "~" + name : name;
    };

    const auto entry = [&key] (size_t n) { return "<VALUE name=\"" + key (n) + "\"/>"; };
    auto text = filledWith ("<PROPERTIES>", entry, "</PROPERTIES>", maxXmlTextBytes);

    if (which == 0 || which >= 3)
    {
        text = "<PROPERTIES>";
        for (size_t n = 0; n < (size_t) maxPropertiesEntries; ++n)
            text += entry (n);

        text += "</PROPERTIES>";
    }

    const bool checked = which != 2 && which != 5;
    const char* const labels[] = { "as many entries as allowed",
                                   "as many as fit, refused",
                                   "as many as fit, unchecked",
                                   "as many as allowed, keys as long as allowed",
                                   "as many as allowed, keys of 470 bytes, refused",
                                   "as many as allowed, keys of 470 bytes, unchecked" };
    state.SetLabel (labels[which]);

    juce::TemporaryFile temporary (".settings");
    const auto file = temporary.getFile();
    file.replaceWithData (text.data(), text.size());

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.doNotSave = true;
    int keys = 0;

    for (auto _ : state)
    {
        const auto check = checked ? checkPropertiesFile (file) : juce::Result::ok();
        keys = juce::PropertiesFile (check.wasOk() ? file : juce::File(), options).getAllProperties().size();
    }

    state.counters["bytes"] = (double) text.size();
    state.counters["keys"] = keys;
}

BENCHMARK (aSettingsFileOfTheMostEntriesIsReadQuickly)->DenseRange (0, 5)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace zr4
