// The settings file as one start loads it, saves it at its end, and the next start loads and saves it again:
// every value the first start held must come back unchanged, and the second save must write the same file. The
// load-only target (settings) never reaches the save, where JUCE's own writer once parsed each value as XML. Only
// what the next start would refuse is not written, and the first save says so: an entry too long for the file or
// holding bytes that are no character, and entries added by hand beyond what a start reads, are left out; the
// program's own keys are always written, and a file the start read is always saved.

#include "FuzzSupport.h"
#include "base/XmlTextGuard.h"
#include "model/PropertiesFileCheck.h"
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

/** Whether every character of the text is a Unicode character: no surrogate, nothing beyond U+10FFFF. */
bool isUnicode (const juce::String& text)
{
    if (! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()))
        return false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = (std::uint32_t) p.getAndAdvance();
        if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            return false;
    }

    return true;
}

// A code point beyond Unicode (from bytes such as F4 90 80 80) is not one juce::String can hold as a character: it
// is stored as bytes that do not read back as that code point, and nothing can make it come back.
bool holdsOnlyUnicode (const juce::StringPairArray& values)
{
    for (int i = 0; i < values.size(); ++i)
        for (const auto& text : { values.getAllKeys()[i], values.getAllValues()[i] })
            if (! isUnicode (text))
                return false;

    return true;
}

/** The keys the program writes itself, with their defaults: those of a file saved from nothing. */
const juce::StringPairArray& programDefaults()
{
    static const juce::StringPairArray defaults = []
    {
        zr4::ScriptedPromptService prompts;
        zr4::PromptService::ScopedOverride usePrompts (prompts);
        const auto file = zr4::StorageFolders::current().applicationFolder().getChildFile ("ZR4-Edit.settings");
        file.deleteFile();
        zr4::Zr4GlobalConfiguration settings;
        require (settings.saveSettings().wasOk(), "the defaults cannot be saved");
        return settings.getUserSettings()->getAllProperties();
    }();

    return defaults;
}

bool isProgramKey (const juce::String& key)
{
    return programDefaults().getAllKeys().contains (key);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zr4::fuzz::keepMessageManagerForTheRun();
    zr4::fuzz::redirectStorageToScratch();
    programDefaults();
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

        // A save writes nothing that the next start could not read; but a file this start read is always saved, with
        // what the next start could not read left out of it.
        if (! settings.didLastSaveWriteSettingsFile() &&
            saved.getErrorMessage().contains ("The next start could not read it"))
        {
            require (settings.getUnreadFileNotice().isNotEmpty(),
                     "a file the start read was not saved: the next start could not have read what it would write");
            require (firstSave == juce::MemoryBlock (data, size), "a file that could not be saved was written over");
            return 0;
        }

        require (saved.wasOk() || saved.getErrorMessage().contains ("left out of the file"), "the first save failed");
    }

    // What the first save left out: an entry the file cannot hold, or one added by hand where the file had no room.
    // Every key the program writes itself is written whenever its value can be.
    require (checkPropertiesFile (file).wasOk(), "the save wrote a file the next start refuses");
    juce::PropertiesFile::Options options;
    options.doNotSave = true;
    const auto written = juce::PropertiesFile (file, options).getAllProperties();
    const auto keys = held.getAllKeys();
    juce::StringArray ownLeftOut;
    for (const auto& key : keys)
    {
        if (written.containsKey (key))
            continue;

        const bool cannotBeHeld =
            tooLongForTheFile (key) || tooLongForTheFile (held[key]) || ! isUnicode (key) || ! isUnicode (held[key]);
        require (cannotBeHeld || ! isProgramKey (key), "a key of the program's own was left out");
        held.remove (juce::StringRef (key));

        if (isProgramKey (key))
            ownLeftOut.add (key);
    }

    for (const auto& key : written.getAllKeys())
        require (held.containsKey (key), "the save wrote a key the program did not hold");

    aside.deleteFile();
    Zr4GlobalConfiguration settings;
    settings.loadSettings();
    require (! aside.exists(), "the next start set the saved file aside");

    if (holdsOnlyUnicode (held))
        require (settings.getUserSettings()->getAllProperties() == held, "a value came back changed");

    require (settings.saveSettings().wasOk(), "the second save failed");

    // A key of the program's own that the first save left out is at its default in the next start, which saves that.
    if (holdsOnlyUnicode (held) && ownLeftOut.isEmpty())
        require (bytesOf (file) == firstSave, "the second save wrote another file");

    if (holdsOnlyUnicode (held) && ! ownLeftOut.isEmpty())
    {
        auto expected = held;
        for (const auto& key : ownLeftOut)
            expected.set (key, programDefaults()[key]);

        require (juce::PropertiesFile (file, options).getAllProperties() == expected,
                 "the second save wrote other values than the first, defaults aside");
    }

    return 0;
}
