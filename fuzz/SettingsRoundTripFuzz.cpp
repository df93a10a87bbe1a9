// The settings file as one start loads it, saves it at its end, and the next start loads and saves it again:
// every value the first start held must come back unchanged, and the second save must write the same file. The
// load-only target (settings) never reaches the save, where JUCE's own writer once parsed each value as XML. Only
// what the next start would refuse is not written, and the first save says so: an entry too long for the file is
// left out, and a file edited into more entries than a start reads is not written over.

#include "FuzzSupport.h"
#include "base/XmlTextGuard.h"
#include "model/ScriptedPromptService.h"
#include "model/StorageFolders.h"
#include "model/Zr4GlobalConfiguration.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
void require (bool holds, const char* what)
{
    if (! holds)
    {
        std::fprintf (stderr, "settings round trip: %s\n", what);
        std::abort();
    }
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    require (file.loadFileAsData (bytes), "the saved file cannot be read");
    return bytes;
}

/** As the settings writer measures it: the bytes JUCE's writer takes for the text between its quotes. */
bool tooLongForTheFile (const juce::String& text)
{
    juce::XmlElement element ("V");
    element.setAttribute ("v", text);
    const auto written = element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return written.getNumBytesAsUTF8() - std::strlen ("<V v=\"\"/>") > zr4::maxXmlValueBytes;
}

// A code point beyond Unicode (from a character reference such as "&#x7fffffff;") is not one juce::String can
// hold: it is stored as bytes that do not read back as that code point, and nothing can make it come back.
bool holdsOnlyUnicode (const juce::StringPairArray& values)
{
    for (int i = 0; i < values.size(); ++i)
        for (const auto& text : { values.getAllKeys()[i], values.getAllValues()[i] })
            if (! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()))
                return false;

    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zr4::fuzz::keepMessageManagerForTheRun();
    zr4::fuzz::redirectStorageToScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    // A templates folder that cannot be made is told here, not shown; one per input, so that none piles up.
    ScriptedPromptService prompts;
    PromptService::ScopedOverride usePrompts (prompts);

    const auto folder = StorageFolders::current().applicationFolder();
    const auto file = folder.getChildFile ("ZR4-Edit.settings");
    const auto aside = folder.getChildFile ("ZR4-Edit.settings.damaged");
    file.replaceWithData (data, size);
    aside.deleteFile();

    juce::StringPairArray held;
    juce::MemoryBlock firstSave;
    {
        Zr4GlobalConfiguration settings;
        settings.loadSettings();
        const auto saved = settings.saveSettings();

        // The save has opened the file through the guard (or set a refused one aside), so this is the same
        // checked object, not a fresh unchecked read.
        held = settings.getUserSettings()->getAllProperties();
        firstSave = bytesOf (file);

        if (saved.failed() && saved.getErrorMessage().contains ("The next start could not read it"))
        {
            require (firstSave == juce::MemoryBlock (data, size), "a file that could not be saved was written over");
            return 0;
        }

        const auto keys = held.getAllKeys();
        for (const auto& key : keys)
            if (tooLongForTheFile (key) || tooLongForTheFile (held[key]))
                held.remove (juce::StringRef (key));

        require (saved.wasOk() || saved.getErrorMessage().contains ("left out of the file"), "the first save failed");
    }

    aside.deleteFile();
    Zr4GlobalConfiguration settings;
    settings.loadSettings();
    require (! aside.exists(), "the next start set the saved file aside");

    if (holdsOnlyUnicode (held))
        require (settings.getUserSettings()->getAllProperties() == held, "a value came back changed");

    require (settings.saveSettings().wasOk(), "the second save failed");

    if (holdsOnlyUnicode (held))
        require (bytesOf (file) == firstSave, "the second save wrote another file");

    return 0;
}
