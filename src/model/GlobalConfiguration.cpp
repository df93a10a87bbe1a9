#include "model/GlobalConfiguration.h"

#include "base/AtomicFileWrite.h"
#include "base/RegularFileRead.h"
#include "base/XmlTextGuard.h"
#include "link/FileNames.h"
#include "model/ProductInfo.h"
#include "model/PromptService.h"
#include "model/PropertiesFileCheck.h"
#include "model/StorageFolders.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace zr4
{
namespace
{
juce::String documentsPath (std::initializer_list<const char*> parts)
{
    auto folder = StorageFolders::current().documentsRoot;

    for (auto* part : parts)
        folder = folder.getChildFile (part);

    return folder.getFullPathName();
}

juce::Result saveFailure (const juce::File& file, const juce::String& reason)
{
    return juce::Result::fail ("Unable to save " + file.getFullPathName() + "\n" + reason);
}

/** The bytes the text takes between its quotes as JUCE's writer escapes it, which is what the XML guard counts. */
size_t writtenValueBytes (const juce::String& value)
{
    juce::XmlElement element ("V");
    element.setAttribute ("v", value);
    const auto written = element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return written.getNumBytesAsUTF8() - std::strlen ("<V v=\"\"/>");
}

/** Whether the text's bytes are UTF-8 of Unicode characters only. A name the system hands over (a folder's, a
    port's) is bytes on Linux, which juce::String keeps as they are: a lone surrogate (ED A0 80) or a code beyond
    U+10FFFF (F4 90 80 80) is no character any file can hold, and JUCE's writer writes it as a reference to none. */
bool isUnicodeText (const juce::String& text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text.toRawUTF8());
    const auto size = text.getNumBytesAsUTF8();

    for (size_t i = 0; i < size;)
    {
        const auto lead = bytes[i];
        const size_t extra = lead < 0x80                   ? 0
                             : lead >= 0xc2 && lead < 0xe0 ? 1
                             : lead >= 0xe0 && lead < 0xf0 ? 2
                             : lead >= 0xf0 && lead < 0xf5 ? 3
                                                           : size;
        if (extra > size - i - 1)
            return false;

        std::uint32_t code = lead & (0x7fu >> extra);
        for (size_t k = 1; k <= extra; ++k)
        {
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;

            code = (code << 6) | (bytes[i + k] & 0x3fu);
        }

        const std::uint32_t shortest[] = { 0, 0x80, 0x800, 0x10000 };
        if (code < shortest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        i += extra + 1;
    }

    return true;
}

/** Why the next start would not read an entry back as it stands, in a few words for the user; empty when it would.
    The entry is written as the writer writes it and read back as a start reads it: through the XML guard, then
    JUCE's parser. */
juce::String whyUnreadable (const juce::XmlElement& entry)
{
    const auto key = entry.getStringAttribute ("name");

    if (key.getNumBytesAsUTF8() > (size_t) maxPropertiesKeyBytes)
        return "its key is longer than " + juce::String (maxPropertiesKeyBytes) + " bytes";

    juce::MemoryOutputStream text;
    text << "<PROPERTIES>" << entry.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
         << "</PROPERTIES>";

    juce::String error;
    const auto read = parseXmlText (text.getMemoryBlock(), &error);

    if (read == nullptr)
        return error;

    const auto* back = read->getFirstChildElement();
    if (back == nullptr || ! back->isEquivalentTo (&entry, false))
        return "it would come back changed";

    return {};
}

juce::String shortKey (const juce::String& key)
{
    return key.length() > 40 ? key.substring (0, 40) + "..." : key;
}

/** The keys for a message: a few by name, then how many more. */
juce::String namedKeys (const juce::StringArray& keys)
{
    constexpr int named = 8;
    juce::StringArray shown;

    for (int i = 0; i < juce::jmin (named, keys.size()); ++i)
        shown.add (shortKey (keys[i]));

    return shown.joinIntoString (", ") +
           (keys.size() > named ? " and " + juce::String (keys.size() - named) + " more" : juce::String());
}

/** What a save left out of the settings file, by why. */
struct EntriesLeftOut
{
    juce::StringArray tooLong, notUnicode, unreadable, noRoom;
    juce::String firstReason;

    bool isEmpty() const
    {
        return tooLong.isEmpty() && notUnicode.isEmpty() && unreadable.isEmpty() && noRoom.isEmpty();
    }
};

/** Takes out of the document each entry the next start would not read back as it stands: JUCE's writer writes each
    character beyond ASCII and each markup character as a reference, so a value grows on the way and may grow past
    maxXmlValueBytes; a name the system handed over may hold bytes that are no character. */
void leaveOutUnreadableEntries (juce::XmlElement& properties, EntriesLeftOut& leftOut)
{
    for (auto* entry = properties.getFirstChildElement(); entry != nullptr;)
    {
        auto* next = entry->getNextElement();
        const auto key = entry->getStringAttribute ("name");
        bool tooLong = false, notUnicode = false;

        for (int i = 0; i < entry->getNumAttributes(); ++i)
        {
            tooLong = tooLong || writtenValueBytes (entry->getAttributeValue (i)) > maxXmlValueBytes;
            notUnicode = notUnicode || ! isUnicodeText (entry->getAttributeValue (i));
        }

        const auto why = tooLong || notUnicode ? juce::String() : whyUnreadable (*entry);

        if (tooLong)
            leftOut.tooLong.add (key);
        else if (notUnicode)
            leftOut.notUnicode.add (key);
        else if (why.isNotEmpty())
            leftOut.unreadable.add (key);

        if (why.isNotEmpty() && leftOut.firstReason.isEmpty())
            leftOut.firstReason = why;

        if (tooLong || notUnicode || why.isNotEmpty())
            properties.removeChildElement (entry, true);

        entry = next;
    }
}

/** The settings file as the writer puts it on disk: JUCE's layout, with its header, CR LF line ends, each entry
    indented on a line of its own, and "val" moved onto a line of its own after a key of more than 52 bytes. */
juce::MemoryBlock writtenText (const juce::XmlElement& properties)
{
    juce::MemoryOutputStream text;
    properties.writeTo (text);
    return text.getMemoryBlock();
}

/** The bytes one entry takes in the written file: measured there, as the difference it makes to a file holding it once
    and twice, rather than reckoned from how JUCE's writer lays an entry out. */
size_t writtenEntryBytes (const juce::XmlElement& entry)
{
    juce::XmlElement once ("PROPERTIES"), twice ("PROPERTIES");
    once.addChildElement (new juce::XmlElement (entry));

    for (int i = 0; i < 2; ++i)
        twice.addChildElement (new juce::XmlElement (entry));

    return writtenText (twice).getSize() - writtenText (once).getSize();
}

/** A start reads at most maxPropertiesEntries entries and maxXmlTextBytes: where the written file would hold more,
    entries that are not the program's (added by hand) are left out, the last first, then, should the program's own
    values still be too large together, the largest of them. The program's own keys always fit in number. Gives the
    file's text as it is to be written, measured with what is left. */
juce::MemoryBlock leaveOutWhatDoesNotFit (juce::XmlElement& properties, const juce::StringArray& programKeys,
                                          EntriesLeftOut& leftOut)
{
    auto text = writtenText (properties);
    auto entries = properties.getNumChildElements();

    const auto fits = [&entries] (size_t bytes) { return entries <= maxPropertiesEntries && bytes <= maxXmlTextBytes; };

    if (fits (text.getSize()))
        return text;

    std::vector<juce::XmlElement*> candidates;
    std::vector<std::pair<size_t, juce::XmlElement*>> own;
    for (auto* entry : properties.getChildIterator())
    {
        if (programKeys.contains (entry->getStringAttribute ("name")))
            own.emplace_back (writtenEntryBytes (*entry), entry);
        else
            candidates.push_back (entry);
    }

    std::reverse (candidates.begin(), candidates.end());
    std::stable_sort (own.begin(), own.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : own)
        candidates.push_back (entry.second);

    // Each entry's bytes as written tell how many to leave out, so that the file is written once or twice, whatever the
    // number of entries; what is left is measured again, and more go while it is still too large, so that the bytes
    // checked and written are the bytes measured.
    for (size_t next = 0; ! fits (text.getSize()) && next < candidates.size();)
    {
        for (auto bytes = text.getSize(); ! fits (bytes) && next < candidates.size(); ++next)
        {
            auto* entry = candidates[next];
            bytes -= juce::jmin (bytes, writtenEntryBytes (*entry));
            --entries;
            leftOut.noRoom.add (entry->getStringAttribute ("name"));
            properties.removeChildElement (entry, true);
        }

        text = writtenText (properties);
    }

    return text;
}

juce::Result entriesLeftOut (const juce::File& file, const EntriesLeftOut& leftOut)
{
    juce::StringArray paragraphs;

    const auto say = [&] (const juce::StringArray& keys, const juce::String& why)
    {
        if (keys.isEmpty())
            return;

        const bool one = keys.size() == 1;
        paragraphs.add ("Unable to save " + namedKeys (keys) + " in " + file.getFullPathName() + "\n" +
                        why.replace ("<these>", one ? "this one" : "these").replace ("<hold>", one ? "holds" : "hold") +
                        " " + (one ? "It is" : "They are") + " left out of the file; every other setting was saved.");
    };

    say (leftOut.tooLong, "A value may take at most " + juce::String (maxXmlValueBytes) +
                              " bytes in the settings file, and <these> would take more.");
    say (leftOut.notUnicode, "A value may hold only Unicode characters, and <these> <hold> bytes that are none, as a "
                             "name of a folder or a port can on Linux.");
    say (leftOut.unreadable, "The next start could not read " +
                                 juce::String (leftOut.unreadable.size() == 1 ? "it" : "them") + ": " +
                                 leftOut.firstReason + ".");
    say (leftOut.noRoom, "The settings file may hold at most " + juce::String (maxPropertiesEntries) + " entries and " +
                             juce::String (maxXmlTextBytes / 1024) +
                             " KiB, and ZR4-Edit's own settings come first: <these> did not fit.");

    return juce::Result::fail (paragraphs.joinIntoString ("\n\n"));
}
} // namespace

GlobalConfiguration::GlobalConfiguration (const juce::String& defaultMidiInName, const juce::String& defaultMidiOutName)
    : defaultMidiIn (defaultMidiInName)
    , defaultMidiOut (defaultMidiOutName)
{
    const auto roots = StorageFolders::current();

    juce::PropertiesFile::Options options;
    options.applicationName = ProductInfo::productName;
    options.filenameSuffix = ".settings";
    // On Linux JUCE would put the file straight into the home folder; an absolute folder name
    // puts it into the program's folder under the configuration root instead.
    options.folderName = roots.applicationFolder().getFullPathName();
    // JUCE's own save (PropertiesFile::saveAsXml) parses every value as XML to choose how to store it: a MIDI
    // port named "<a><?x?>b</a>" makes it loop for ever, a name nested deep enough overflows its stack, one
    // nested past the XML guard's limit gets the next start to set the whole file aside, and an odd one comes
    // back rewritten. So JUCE never writes this file, neither on its timer nor when the file is closed:
    // writeSettingsFile does, every value as it is.
    options.doNotSave = true;
    options.millisecondsBeforeSaving = -1;
    setStorageParameters (options);

    const auto documents = roots.documentsRoot.getFullPathName();
    mruDirectory = documents;
    mruDirImport = documents;
    mruSysexInfo = documents;
    snapshotsDir = documentsPath ({ ProductInfo::companyName, ProductInfo::productName, "presets", "snapshots" });
    effectDefsDir = roots.applicationFolder().getFullPathName();
    blocksDefsDir = documentsPath ({ ProductInfo::companyName, ProductInfo::productName, "blocks" });
    templatesDir = documentsPath ({ ProductInfo::companyName, ProductInfo::productName, "presets", "templates" });
    midiIn = defaultMidiIn;
    midiOut = defaultMidiOut;
}

GlobalConfiguration::~GlobalConfiguration() = default;

//==============================================================================
GlobalConfiguration::KeyExchange::KeyExchange (juce::PropertiesFile& fileToUse, bool isLoading,
                                               juce::StringArray& programKeysToNote)
    : file (fileToUse)
    , loading (isLoading)
    , programKeys (programKeysToNote)
{
}

void GlobalConfiguration::KeyExchange::note (const char* key)
{
    programKeys.addIfNotAlreadyThere (key);
}

void GlobalConfiguration::KeyExchange::text (const char* key, juce::String& value)
{
    note (key);

    if (loading)
        value = file.getValue (key, value);
    else
        file.setValue (key, value);
}

void GlobalConfiguration::KeyExchange::number (const char* key, int& value, int fallback,
                                               std::initializer_list<int> accepted)
{
    note (key);

    if (! loading)
    {
        file.setValue (key, value);
        return;
    }

    value = file.getIntValue (key, fallback);

    if (accepted.size() > 0 && std::find (accepted.begin(), accepted.end(), value) == accepted.end())
        value = fallback;
}

void GlobalConfiguration::KeyExchange::flag (const char* key, bool& value, bool fallback)
{
    note (key);

    if (loading)
        value = file.getBoolValue (key, fallback);
    else
        file.setValue (key, value);
}

void GlobalConfiguration::KeyExchange::real (const char* key, double& value, double fallback)
{
    note (key);

    if (loading)
        value = file.getDoubleValue (key, fallback);
    else
        file.setValue (key, value);
}

//==============================================================================
juce::PropertiesFile* GlobalConfiguration::openFileForLoading()
{
    auto* file = settingsFile();
    return file != nullptr && file->isValidFile() ? file : nullptr;
}

juce::PropertiesFile* GlobalConfiguration::settingsFile()
{
    if (! settingsFileChecked)
    {
        settingsFileChecked = true;
        const auto file = getStorageParameters().getDefaultFile();

        // Kept beside for whoever wants to look at it, and said, since every setting is then back at its
        // default. Left in place, a file JUCE reads nothing from would be written over by the next save.
        if (const auto check = checkPropertiesFile (file); check.failed())
        {
            // Never over one set aside before: that may be the user's real settings, refused at an earlier start.
            juce::File aside;
            settingsFileRefused =
                moveAside (file, file.getSiblingFile (file.getFileName() + ".damaged"), aside).failed();

            unreadFileNotice = describeUnreadFile (
                "settings file", file, check,
                settingsFileRefused
                    ? juce::String ("The default settings are in use. The file could not be set aside, so no setting "
                                    "can be saved until it is moved or removed.")
                    : "The default settings are in use. The old file is kept as\n" + aside.getFullPathName());
        }
    }

    return settingsFileRefused ? nullptr : getUserSettings();
}

void GlobalConfiguration::loadSettings()
{
    if (auto* file = openFileForLoading())
    {
        KeyExchange keys (*file, true, programKeys);
        exchangeKeys (keys);
        loadColorAssignments();
    }
}

juce::Result GlobalConfiguration::saveSettings()
{
    juce::StringArray failures;
    settingsFileWritten = false;

    if (auto* file = settingsFile())
    {
        KeyExchange keys (*file, false, programKeys);
        exchangeKeys (keys);

        if (const auto written = writeSettingsFile (*file); written.failed())
            failures.add (written.getErrorMessage());
    }
    else
    {
        failures.add (saveFailure (getStorageParameters().getDefaultFile(),
                                   "A damaged settings file is in the way and cannot be moved.")
                          .getErrorMessage());
    }

    if (const auto colours = saveColorAssignments(); colours.failed())
        failures.add (colours.getErrorMessage());

    return failures.isEmpty() ? juce::Result::ok() : juce::Result::fail (failures.joinIntoString ("\n\n"));
}

juce::Result GlobalConfiguration::writeSettingsFile (juce::PropertiesFile& file)
{
    // In the form JUCE's loader reads (PROPERTIES, one VALUE per key), each value always as the entry's "val"
    // attribute, which the loader hands back exactly as it was written: the writer escapes markup, quotes,
    // line ends, tabs, control characters and everything beyond ASCII as entities, so nothing in a value is
    // ever read as markup. No value is parsed on the way.
    const auto xml = file.createXml ("PROPERTIES");

    // A file the next start refuses is set aside whole, with every setting in it, so nothing is written that it
    // would refuse: what it could not read back is left out, entry by entry, and said.
    EntriesLeftOut leftOut;
    leaveOutUnreadableEntries (*xml, leftOut);
    const auto text = leaveOutWhatDoesNotFit (*xml, programKeys, leftOut);

    // Read back as the next start reads the file, from the very bytes that go to disk.
    if (const auto readable = checkPropertiesText (text); readable.failed())
        return saveFailure (file.getFile(), "The next start could not read it: " + readable.getErrorMessage() + ".");

    const auto written = writeFileAtomically (file.getFile(), [&text] (juce::OutputStream& out)
                                              { return out.write (text.getData(), text.getSize()); });

    if (written.failed())
        return saveFailure (file.getFile(), written.getErrorMessage());

    file.setNeedsToBeSaved (false);
    settingsFileWritten = true;
    return leftOut.isEmpty() ? written : entriesLeftOut (file.getFile(), leftOut);
}

juce::Result GlobalConfiguration::saveSettingsOrWarn()
{
    const auto result = saveSettings();

    if (result.failed() && result.getErrorMessage() != lastReportedSaveFailure)
        PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit",
                                                       result.getErrorMessage());

    lastReportedSaveFailure = result.failed() ? result.getErrorMessage() : juce::String();
    return result;
}

void GlobalConfiguration::exchangeKeys (KeyExchange& keys)
{
    keys.text ("MRU_DIRECTORY", mruDirectory);
    keys.text ("MRU_DIR_IMPORT", mruDirImport);
    keys.text ("MRU_SYSEX_INFO", mruSysexInfo);
    keys.text ("MAIN_WINDOW_STATE", mainWindowState);
    keys.text ("VYRCHANGE_WINDOW_STATE", vyrchangeWindowState);
    keys.text ("SNAPSHOTS_DIR", snapshotsDir);
    keys.text ("EFFECT_DEFS_DIR", effectDefsDir);
    keys.text ("BLOCKS_DEFS_DIR", blocksDefsDir);
    keys.text ("TEMPLATES_DIR", templatesDir);

    if (keys.isLoading())
        checkTemplatesFolder();

    exchangeMidiName (keys, "MIDI_IN", midiIn, defaultMidiIn);
    exchangeMidiName (keys, "MIDI_OUT", midiOut, defaultMidiOut);
    keys.number ("MOUSE_SCROLLING", mouseScrolling, 1, { 1, 2 });
    keys.number ("KNOB_TRACKING", knobTracking, 1, { 1, 2 });

    // Only English exists: whatever the file says, the language is 1, and 1 is written back.
    language = 1;
    keys.number ("LANGUAGE", language, 1, { 1 });

    keys.flag ("PROMPT_MANAGER_LOAD", promptManagerLoad, true);
    keys.flag ("PROMPT_MANAGER_WAIT_TIME", promptManagerWaitTime, true);
    keys.flag ("PROMPT_MANAGER_RESYNC", promptManagerResync, true);
    keys.flag ("SHOW_TOOLTIPS", showTooltips, true);
    keys.flag ("CHECK_FOR_UPDATE", checkForUpdate, true);
    keys.flag ("ALLOW_MORE_THAN_ONE", allowMoreThanOne, false);
    keys.flag ("SEARCH_NUMBER_AND_NAME", searchNumberAndName, true);
    keys.flag ("BROWSER_RECURSE_DIRECTORIES", browserRecurseDirectories, true);
    keys.flag ("BROWSER_PRESET_CLEAR_LIST", browserPresetClearList, true);
    keys.real ("BROWSER_SPLITTER_PRESET", browserSplitterPreset, 0.0);
    keys.flag ("CHECK_AUTO_PAUSE_ON_RESYNC", checkAutoPauseOnResync, true);
    keys.number ("IR_PROCESSING_MODE", irProcessingMode, 1, { 1, 2, 3 });
    keys.number ("IR_OUTPUT_FORMAT", irOutputFormat, 2, { 1, 2 });
}

void GlobalConfiguration::exchangeMidiName (KeyExchange& keys, const char* key, juce::String& value,
                                            const juce::String& fallback)
{
    if (! keys.isLoading())
    {
        keys.text (key, value);
        return;
    }

    keys.note (key);
    value = keys.file.getValue (key, fallback).trim();

    if (value.isEmpty())
        value = fallback;
}

//==============================================================================
juce::File GlobalConfiguration::colorAssignmentsFile()
{
    return getStorageParameters().getDefaultFile().getSiblingFile ("color-assignments.dat");
}

void GlobalConfiguration::loadColorAssignments()
{
    juce::MemoryBlock data;

    if (readRegularFile (colorAssignmentsFile(), ColorAssignmentTable::largestStoredBytes, data) ==
        RegularFileOutcome::read)
        colorAssignments.deserialise (data);
}

juce::Result GlobalConfiguration::saveColorAssignments()
{
    juce::MemoryBlock data;
    colorAssignments.serialise (data);
    juce::String status;
    writeBlockToFile (status, colorAssignmentsFile().getFullPathName(), data);
    return status.isEmpty() ? juce::Result::ok() : saveFailure (colorAssignmentsFile(), status);
}

//==============================================================================
void GlobalConfiguration::getMruDirectory (juce::String& folder)
{
    ensureExistingFolder (mruDirectory);
    folder = mruDirectory;
}

void GlobalConfiguration::getImportDirectory (juce::String& folder)
{
    ensureExistingFolder (mruDirImport);
    folder = mruDirImport;
}

void GlobalConfiguration::getTemplatesDirectory (juce::String& folder)
{
    ensureExistingFolder (templatesDir);
    folder = templatesDir;
}

void GlobalConfiguration::checkTemplatesFolder()
{
    const auto folder = fileAtPath (templatesDir);

    if (folder.isDirectory() || (folder != juce::File() && folder.createDirectory().wasOk()))
    {
        templatesFolderReported.clear();
        return;
    }

    // The start reads the settings twice; one folder that cannot be made is one warning.
    if (templatesDir == templatesFolderReported)
        return;

    templatesFolderReported = templatesDir;
    PromptService::getInstance().showMessageAsync (
        juce::MessageBoxIconType::WarningIcon, "Preset Templates",
        "Unable to create Templates directory: " + (folder == juce::File() ? templatesDir : folder.getFullPathName()) +
            "\nPlease correct the Preset Templates path in the Preferences::Workpsace.");
}

void ensureExistingFolder (juce::String& path)
{
    if (! fileAtPath (path).exists())
        path = StorageFolders::current().documentsRoot.getFullPathName();
}
} // namespace zr4
