/*
 * Exercises Zr4GlobalConfiguration's settings file over its whole life: defaults written by a
 * first save, each setting carried through save and load, values and entries the file cannot hold
 * left out and reported once, unreadable files set aside with a notice, failed saves warned once,
 * the colour assignments file beside it, and folder settings that fall back to the documents
 * folder. Each test runs in a TemporaryStorage, so settingsFile() points into a throwaway
 * application folder, and with a RecordingPrompts that captures message boxes for inspection.
 * writeSettings and readSettings go through juce::PropertiesFile in XML form, apart from the class
 * under test. A new Zr4GlobalConfiguration calling loadSettings stands for the next start of the
 * program, and saveSettings or saveSettingsOrWarn for its end.
 */
#include "base/XmlTextGuard.h"
#include "model/PropertiesFileCheck.h"
#include "model/StorageFolders.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "support/SpecialFiles.h"
#include "support/StepWatchdog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace zr4
{
namespace
{
// Path of the settings file inside the storage's application folder; the helpers and the
// configuration both read and write it there.
juce::File settingsFile (const TemporaryStorage& storage)
{
    return storage.applicationFolder().getChildFile ("ZR4-Edit.settings");
}

// Writes a settings file as JUCE writes one, holding only the given keys.
void writeSettings (const TemporaryStorage& storage, const std::map<juce::String, juce::String>& values)
{
    // Uses JUCE's own writer, so the file is one JUCE would produce with just these keys and every
    // other setting absent. The ASSERT on save aborts only this helper, not the calling test.
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile file (settingsFile (storage), options);

    for (auto& [key, value] : values)
        file.setValue (key, value);

    ASSERT_TRUE (file.save());
}

// Reads every key back as text through JUCE, so a test sees what was written without the
// configuration's own checks.
juce::StringPairArray readSettings (const TemporaryStorage& storage)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return juce::PropertiesFile (settingsFile (storage), options).getAllProperties();
}

TEST (GlobalConfiguration, WritesEveryKeyWithItsDefault)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;
    Zr4GlobalConfiguration settings;
    // A configuration saved without loading writes its defaults. Comparing the count as well as
    // each key makes sure nothing beyond the expected keys is written.
    settings.saveSettings();

    // The folder defaults derive from the storage's roots: the recent-folder keys are the
    // documents folder itself, the program folders lie under it, and the effect definitions lie
    // under the configuration root.
    const auto documents = storage.documents().getFullPathName();
    const auto product = storage.documents().getChildFile ("Corvane Audio/ZR4-Edit");
    const std::map<juce::String, juce::String> expected = {
        { "RESYNC_TIMEOUT_WINDOW", "1000" },
        { "CHECK_PAUSE_GOES_HOME", "0" },
        { "MOST_RECENT_DEVICE", "5" },
        { "EXCHANGE_ORIGIN", "" },
        { "UPDATE_FEED_ORIGIN", "" },
        { "AUTO_UPDATE_DIR", "" },
        { "AUTO_UPDATE_SKIP_CHECK", "0" },
        { "MRU_DIRECTORY", documents },
        { "MRU_DIR_IMPORT", documents },
        { "MRU_SYSEX_INFO", documents },
        { "MAIN_WINDOW_STATE", "" },
        { "VYRCHANGE_WINDOW_STATE", "" },
        { "SNAPSHOTS_DIR", product.getChildFile ("presets/snapshots").getFullPathName() },
        { "EFFECT_DEFS_DIR", storage.config().getChildFile ("Corvane Audio/ZR4-Edit").getFullPathName() },
        { "BLOCKS_DEFS_DIR", product.getChildFile ("blocks").getFullPathName() },
        { "TEMPLATES_DIR", product.getChildFile ("presets/templates").getFullPathName() },
        { "MIDI_IN", "ZR4 MIDI" },
        { "MIDI_OUT", "ZR4 MIDI" },
        { "MOUSE_SCROLLING", "1" },
        { "KNOB_TRACKING", "1" },
        { "LANGUAGE", "1" },
        { "PROMPT_MANAGER_LOAD", "1" },
        { "PROMPT_MANAGER_WAIT_TIME", "1" },
        { "PROMPT_MANAGER_RESYNC", "1" },
        { "SHOW_TOOLTIPS", "1" },
        { "CHECK_FOR_UPDATE", "1" },
        { "ALLOW_MORE_THAN_ONE", "0" },
        { "SEARCH_NUMBER_AND_NAME", "1" },
        { "BROWSER_RECURSE_DIRECTORIES", "1" },
        { "BROWSER_PRESET_CLEAR_LIST", "1" },
        { "BROWSER_SPLITTER_PRESET", "0.0" },
        { "CHECK_AUTO_PAUSE_ON_RESYNC", "1" },
        { "IR_PROCESSING_MODE", "1" },
        { "IR_OUTPUT_FORMAT", "2" },
    };

    ASSERT_TRUE (settingsFile (storage).existsAsFile()) << "in the program's folder under the configuration root";
    const auto written = readSettings (storage);
    EXPECT_EQ (written.size(), (int) expected.size());

    for (auto& [key, value] : expected)
    {
        SCOPED_TRACE (key);
        EXPECT_TRUE (written.containsKey (key));
        EXPECT_EQ (written[key], value);
    }

    // A plain save of the defaults raises no prompt.
    EXPECT_TRUE (prompts.getPrompts().empty());
}

TEST (GlobalConfiguration, ChangedValuesRoundTrip)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;
    // The folder name holds a letter beyond ASCII, so path settings also pass through the file's
    // encoding.
    const auto folder = storage.documents().getChildFile (juce::String::fromUTF8 ("Pr\xc3\xa9sets")).getFullPathName();
    {
        // The scope ends the writing object before a second one loads, as one run ends before the
        // next starts.
        Zr4GlobalConfiguration settings;
        settings.resyncTimeoutWindow = 0;
        settings.checkPauseGoesHome = true;
        settings.mostRecentDevice = 10;
        settings.mruDirectory = folder;
        settings.templatesDir = folder;
        settings.mainWindowState = "10 20 1024 647";
        settings.midiIn = "USB MIDI 1";
        settings.knobTracking = 2;
        settings.showTooltips = false;
        settings.allowMoreThanOne = true;
        settings.browserSplitterPreset = 0.375;
        settings.irProcessingMode = 3;
        settings.exchangeOrigin = "https://exchange.example/";
        settings.updateFeedOrigin = "https://updates.example/";
        settings.autoUpdateFolder = folder;
        settings.autoUpdateSkipCheck = true;
        settings.saveSettings();
    }

    Zr4GlobalConfiguration settings;
    settings.loadSettings();
    EXPECT_EQ (settings.resyncTimeoutWindow, 0);
    EXPECT_TRUE (settings.checkPauseGoesHome);
    EXPECT_EQ (settings.mostRecentDevice, 10);
    EXPECT_EQ (settings.mruDirectory, folder);
    EXPECT_EQ (settings.templatesDir, folder);
    EXPECT_TRUE (juce::File (folder).isDirectory()) << "loading creates the templates folder";
    EXPECT_EQ (settings.mainWindowState, "10 20 1024 647");
    EXPECT_EQ (settings.midiIn, "USB MIDI 1");
    EXPECT_EQ (settings.knobTracking, 2);
    EXPECT_FALSE (settings.showTooltips);
    EXPECT_TRUE (settings.allowMoreThanOne);
    EXPECT_DOUBLE_EQ (settings.browserSplitterPreset, 0.375);
    EXPECT_EQ (settings.irProcessingMode, 3);
    EXPECT_EQ (settings.exchangeOrigin, "https://exchange.example/");
    EXPECT_EQ (settings.updateFeedOrigin, "https://updates.example/");
    EXPECT_EQ (settings.autoUpdateFolder, folder);
    EXPECT_TRUE (settings.autoUpdateSkipCheck);
    EXPECT_TRUE (prompts.getPrompts().empty());
}

// Builds n opening tags and then n closing ones: well-formed markup whose only trait is its depth.
juce::String nestedElements (int levels)
{
    return juce::String::repeatedString ("<a>", levels) + juce::String::repeatedString ("</a>", levels);
}

// Cuts values longer than 60 characters in failure output and adds the full length; some cases
// hold hundreds of thousands of characters.
juce::String shortened (const juce::String& text)
{
    return text.length() > 60 ? text.substring (0, 60) + "... (" + juce::String (text.length()) + " characters)" : text;
}

TEST (GlobalConfiguration, AnyTextComesBackAsItWasSavedStartAfterStart)
{
    struct Case
    {
        const char* what;
        // A pointer to member, so each case names the string setting it writes and reads back.
        juce::String Zr4GlobalConfiguration::*member;
        juce::String value;
        const char* refusedKey = nullptr; // a value too long for the file: its key, which the save names
    };

    // As many characters as fit in a value, each written in the given number of bytes.
    const auto longest = [] (const juce::String& character, int bytesWritten)
    { return juce::String::repeatedString (character, (int) maxXmlValueBytes / bytesWritten); };
    // The save's message gives the value limit as 16384 bytes. With that, longest ("<", 4) holds
    // 4096 characters, each written as "&lt;", which fill the value exactly. longest (ya, 7) holds
    // 2340, written in 16380 bytes, and one more takes 16387, past the limit.
    const juce::String ya (juce::CharPointer_UTF8 ("\xd0\xaf")); // written "&#1071;"

    // A port name is whatever the system reports, markup included; the rest are typed or pasted by the user.
    const Case cases[] = {
        { "a port name JUCE's parser never finishes", &Zr4GlobalConfiguration::midiIn, "<a><?x?>b</a>" },
        // Written escaped it takes 760,000 bytes, whose every reference JUCE's parser would copy all read before it.
        { "a port name nested deeper than the stack", &Zr4GlobalConfiguration::midiOut, nestedElements (40000),
          "MIDI_OUT" },
        { "a port name nested past the guard's limit", &Zr4GlobalConfiguration::midiIn, nestedElements (300) },
        { "a port name of markup as long as a value may be", &Zr4GlobalConfiguration::midiIn, longest ("<", 4) },
        { "one character more", &Zr4GlobalConfiguration::midiIn, longest ("<", 4) + "<", "MIDI_IN" },
        { "a window state as long as a value may be", &Zr4GlobalConfiguration::mainWindowState, longest ("1", 1) },
        { "an update origin beyond ASCII as long as a value may be", &Zr4GlobalConfiguration::updateFeedOrigin,
          longest (ya, 7) },
        { "one character more", &Zr4GlobalConfiguration::updateFeedOrigin, longest (ya, 7) + ya, "UPDATE_FEED_ORIGIN" },
        { "a port name like an open tag", &Zr4GlobalConfiguration::midiOut, "<a  b='1'>" },
        { "a port name JUCE's save rewrote", &Zr4GlobalConfiguration::midiIn, "<a  b='1'/>" },
        { "a plain port name", &Zr4GlobalConfiguration::midiOut, "ZR4 MIDI 1 20:0" },
        { "markup characters", &Zr4GlobalConfiguration::midiIn, "Tom & Jerry's \"MIDI\" <1> > 0 ]]> &amp; &#60;" },
        { "beyond ASCII", &Zr4GlobalConfiguration::midiOut,
          juce::String::fromUTF8 ("Ger\xc3\xa4t \xe3\x82\xae\xe3\x82\xbf\xe3\x83\xbc \xf0\x9f\x8e\xb8") },
        { "an exchange origin with a query", &Zr4GlobalConfiguration::exchangeOrigin,
          "https://exchange.example/?a=1&b=<c>" },
        { "an update origin holding a section end and a comment", &Zr4GlobalConfiguration::updateFeedOrigin,
          "<![CDATA[x]]><!-- y -->" },
        { "a window state", &Zr4GlobalConfiguration::mainWindowState, "fs 0 0 1024 647 frame 28 1 1 1" },
        { "a window state with tabs, line ends and padding", &Zr4GlobalConfiguration::mainWindowState,
          "  10\t20\n1024\r\n647\r  " },
        { "control characters", &Zr4GlobalConfiguration::vyrchangeWindowState, "\x01\x08\x0b\x1f\x7f" },
        { "an XML declaration", &Zr4GlobalConfiguration::vyrchangeWindowState, "<?xml version=\"1.0\"?><a/>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryStorage storage;
        RecordingPrompts prompts;
        juce::MemoryBlock firstSave;
        // The value a start should read back: the case's own, or for a refused value the setting's
        // default, captured before it is overwritten.
        juce::String expected = c.value;
        {
            Zr4GlobalConfiguration settings;

            // A value the file cannot hold is left out of it: the next start finds no such key.
            if (c.refusedKey != nullptr)
                expected = settings.*c.member;

            settings.*c.member = c.value;
            // 2 differs from the default of 1, so reading 2 back later shows the file was parsed
            // rather than set aside.
            settings.knobTracking = 2;
            const auto saved = settings.saveSettings();
            // The save reports failure exactly for the cases that have a refused key, and the file
            // is written in every case.
            EXPECT_EQ (saved.wasOk(), c.refusedKey == nullptr) << saved.getErrorMessage();

            if (c.refusedKey != nullptr)
            {
                EXPECT_TRUE (saved.getErrorMessage().startsWith (juce::String ("Unable to save ") + c.refusedKey +
                                                                 " in " + settingsFile (storage).getFullPathName()))
                    << saved.getErrorMessage();
            }

            // firstSave holds the bytes that every later save must reproduce.
            ASSERT_TRUE (settingsFile (storage).loadFileAsData (firstSave));
        }

        // Each start reads what the one before saved at its end, and saves in turn.
        for (int start = 1; start <= 2; ++start)
        {
            SCOPED_TRACE ("start " + juce::String (start));
            Zr4GlobalConfiguration settings;
            settings.loadSettings();
            // The strings are compared with == and printed through shortened, so the longest
            // values don't flood the output.
            const juce::String& loaded = settings.*c.member;
            EXPECT_TRUE (loaded == expected) << shortened (loaded) << "\ninstead of\n" << shortened (expected);
            EXPECT_EQ (settings.knobTracking, 2) << "the file was read, not set aside";

            // Saving what was read must succeed, refused cases included, because the start read
            // the default in place of the refused value.
            ASSERT_TRUE (settings.saveSettings().wasOk());
            juce::MemoryBlock saved;
            ASSERT_TRUE (settingsFile (storage).loadFileAsData (saved));

            // The default the start read in place of a value left out is saved as any other value.
            if (start == 1 && c.refusedKey != nullptr)
                firstSave = saved;

            // Byte-for-byte equality shows that load followed by save changes nothing after the
            // first round.
            EXPECT_TRUE (saved == firstSave) << "saving again writes the same file";
        }

        EXPECT_TRUE (prompts.getPrompts().empty());
    }
}

TEST (GlobalConfiguration, WhatTheFileCannotHoldIsLeftOutAndSaidOnceAndEveryOtherSettingIsSaved)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;

    // A note added by hand in letters beyond ASCII, 6000 bytes as typed: JUCE's writer writes each letter as a
    // reference ("&#1071;"), 21,000 bytes in all, which the next start would refuse with the whole file.
    const auto file = settingsFile (storage);
    ASSERT_TRUE (file.create().wasOk());
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES>\n  <VALUE name=\"KNOB_TRACKING\" val=\"2\"/>\n"
                                       "  <VALUE name=\"NOTE\" val=\"" +
                                       juce::String::repeatedString (juce::CharPointer_UTF8 ("\xd0\xaf"), 3000) +
                                       "\"/>\n</PROPERTIES>\n"));

    Zr4GlobalConfiguration settings;
    settings.loadSettings();
    ASSERT_EQ (settings.knobTracking, 2) << "the file edited by hand is read";
    // The documents folder read by this load is what MRU_DIRECTORY should fall back to once its
    // value is left out.
    const auto documents = settings.mruDirectory;

    // Names on Linux are bytes: a folder's name holding a lone surrogate, a port's a code beyond U+10FFFF. A String
    // made from them holds U+FFFD for each such byte, but text appended to one as a char pointer keeps its bytes as
    // they come. No character stands for either, and JUCE's writer writes a reference to none.
    settings.mruDirectory = juce::String ("/home/me/exports/Ger") + "\xed\xa0\x80" + "t";
    settings.midiIn = juce::String ("USB ") + "\xf4\x90\x80\x80" + " MIDI";
    // This value is too long once written, as in the test above, and joins NOTE in the size
    // paragraph of the message.
    settings.midiOut = nestedElements (40000);
    // A value the file can hold, which must survive beside the refused ones.
    settings.snapshotsDir = "/home/me/snapshots";

    // The message has one paragraph per reason, each naming its keys and the file; here the size
    // paragraph comes before the one about bytes that are no characters.
    const auto expected = "Unable to save NOTE, MIDI_OUT in " + file.getFullPathName() +
                          "\nA value may take at most 16384 bytes in the settings file, and these would take more. "
                          "They are left out of the file; every other setting was saved.\n\n"
                          "Unable to save MRU_DIRECTORY, MIDI_IN in " +
                          file.getFullPathName() +
                          "\nA value may hold only Unicode characters, and these hold bytes that are none, as a name "
                          "of a folder or a port can on Linux. They are left out of the file; every other setting was "
                          "saved.";

    for (int save = 1; save <= 2; ++save)
    {
        SCOPED_TRACE ("save " + juce::String (save));
        // Both saves refuse the same keys and give the same message, and both still write the
        // file, but only the first prompts; wasShownAlready recognises the repeated result.
        const auto saved = settings.saveSettingsOrWarn();
        EXPECT_EQ (saved.getErrorMessage(), expected);
        EXPECT_TRUE (settings.didLastSaveWriteSettingsFile());
        EXPECT_TRUE (settings.wasShownAlready (saved));
        ASSERT_EQ (prompts.getPrompts().size(), 1u) << "said once, through the warning of a failed save";
        EXPECT_EQ (prompts.getPrompts().front().message, expected);
    }

    // A fresh start reads the file the saves wrote: keys left out read as their defaults, NOTE is
    // gone, and everything else is as set.
    Zr4GlobalConfiguration next;
    next.loadSettings();
    EXPECT_TRUE (next.getUnreadFileNotice().isEmpty()) << next.getUnreadFileNotice();
    EXPECT_EQ (next.knobTracking, 2);
    EXPECT_EQ (next.snapshotsDir, "/home/me/snapshots");
    EXPECT_EQ (next.mruDirectory, documents);
    EXPECT_EQ (next.midiIn, "ZR4 MIDI");
    EXPECT_EQ (next.midiOut, "ZR4 MIDI");
    EXPECT_FALSE (readSettings (storage).containsKey ("NOTE"));
}

TEST (GlobalConfiguration, AFileEditedByHandIntoMoreEntriesThanFitKeepsEveryOneOfTheProgramsOwn)
{
    struct Case
    {
        const char* what;
        int entries; // added by hand, each a note of the given value
        juce::String value;
        int left; // of the notes, the first left are saved; -1: as many as fit, which the save names
    };

    const juce::String ya (juce::CharPointer_UTF8 ("\xd0\xaf")); // 2 bytes typed, written "&#1071;"

    // A start reads at most 1024 entries and 512 KiB; the program's own take some forty entries, and a value beyond
    // ASCII grows threefold as JUCE's writer writes it.
    const Case cases[] = {
        { "a thousand notes", 1000, "", -1 },
        { "as many entries as a start reads", maxPropertiesEntries - 1, "", -1 },
        { "notes that fit as typed but not as written", 60, juce::String::repeatedString (ya, 2000), -1 },
        { "notes that fit", 500, "", 500 },
    };

    // Worked through the third case: 60 notes of 2000 two-byte letters take 4000 bytes each as
    // typed, 240,000 in all. Written as references of 7 bytes per letter they take 14,000 each,
    // 840,000 in all, which is past 512 KiB even though each value stays under the 16384-byte
    // limit. The first two cases exceed the entry count instead, once the program's own keys are
    // added to the notes.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryStorage storage;
        RecordingPrompts prompts;

        // KNOB_TRACKING comes first, so reading it as 2 shows the file was read rather than
        // refused.
        juce::String text = "<PROPERTIES>\n  <VALUE name=\"KNOB_TRACKING\" val=\"2\"/>\n";
        for (int i = 0; i < c.entries; ++i)
            text << "  <VALUE name=\"NOTE_" << i << "\" val=\"" << c.value << "\"/>\n";

        text << "</PROPERTIES>\n";
        const auto file = settingsFile (storage);
        ASSERT_TRUE (file.create().wasOk());
        ASSERT_TRUE (file.replaceWithText (text));

        Zr4GlobalConfiguration settings;
        settings.loadSettings();
        ASSERT_TRUE (settings.getUnreadFileNotice().isEmpty()) << settings.getUnreadFileNotice();
        ASSERT_EQ (settings.knobTracking, 2);
        // A changed program setting must reach the file even when notes are dropped.
        settings.midiIn = "USB MIDI 1";

        const auto saved = settings.saveSettings();
        // The file is written whether or not notes were left out; the result tells which.
        EXPECT_TRUE (settings.didLastSaveWriteSettingsFile()) << saved.getErrorMessage();

        const auto written = readSettings (storage);
        int notes = 0;
        // Counts the notes kept from NOTE_0 upward until the first missing one, so the kept notes
        // must form an unbroken run from the start.
        while (written.containsKey ("NOTE_" + juce::String (notes)))
            ++notes;

        if (c.left >= 0)
        {
            EXPECT_TRUE (saved.wasOk()) << saved.getErrorMessage();
            EXPECT_EQ (notes, c.left);
        }
        else
        {
            // The message lists the last eight notes from the highest number down, then counts the
            // rest that were left out. For 1000 notes it names NOTE_999 to NOTE_992 and adds 1000
            // - kept - 8 more.
            EXPECT_LT (notes, c.entries);
            EXPECT_EQ (saved.getErrorMessage(),
                       "Unable to save NOTE_" + juce::String (c.entries - 1) + ", NOTE_" +
                           juce::String (c.entries - 2) + ", NOTE_" + juce::String (c.entries - 3) + ", NOTE_" +
                           juce::String (c.entries - 4) + ", NOTE_" + juce::String (c.entries - 5) + ", NOTE_" +
                           juce::String (c.entries - 6) + ", NOTE_" + juce::String (c.entries - 7) + ", NOTE_" +
                           juce::String (c.entries - 8) + " and " + juce::String (c.entries - notes - 8) + " more in " +
                           file.getFullPathName() +
                           "\nThe settings file may hold at most 1024 entries and 512 KiB, and ZR4-Edit's own "
                           "settings come first: these did not fit. They are left out of the file; every other "
                           "setting was saved.");
        }

        EXPECT_EQ (written["MIDI_IN"], "USB MIDI 1");

        // The next start reads the program's own settings, and saves them all again.
        Zr4GlobalConfiguration next;
        // The pruned file must read cleanly and save again without refusing anything.
        next.loadSettings();
        EXPECT_TRUE (next.getUnreadFileNotice().isEmpty()) << next.getUnreadFileNotice();
        EXPECT_EQ (next.knobTracking, 2);
        EXPECT_EQ (next.midiIn, "USB MIDI 1");
        EXPECT_TRUE (next.saveSettings().wasOk());
        EXPECT_TRUE (prompts.getPrompts().empty());
    }
}

/** Text of at least the given bytes as typed, made of the pattern's characters over and over. */
juce::String typedText (const juce::String& pattern, int bytes)
{
    juce::String text;
    for (auto [p, taken] = std::pair (pattern.getCharPointer(), 0); taken < bytes;)
    {
        if (p.isEmpty())
            p = pattern.getCharPointer();

        const auto c = p.getAndAdvance();
        taken += (int) juce::CharPointer_UTF8::getBytesRequiredFor (c);
        text += c;
    }

    return text;
}

TEST (GlobalConfiguration, AFileEditedByHandToJustUnderWhatAStartReadsIsSavedWithEveryOneOfTheProgramsOwn)
{
    struct Case
    {
        const char* what;
        const char* key;   // of each note, before its number
        const char* value; // the characters each note's value is made of
        int valueBytes;    // as typed, for the first note; each of the next eight takes one byte more, and so on
        const char* lineEnd;
    };

    // Each file as typed holds less than a start reads (1024 entries, 512 KiB), and is read. As JUCE's writer writes
    // it, it holds more: each line ends in CR LF and is indented, "val" goes on a line of its own after a key of more
    // than 52 bytes, each character beyond ASCII and each apostrophe becomes a reference, and the program adds its
    // own keys that the file lacks.
    const Case cases[] = {
        { "notes of ASCII", "NOTE_", "Amp settings for the Friday gig, lead channel. ", 540, "\n" },
        { "keys after which val goes on a line of its own", "NOTE_ABOUT_THE_RIG_AS_SET_UP_FOR_THE_SPRING_TOUR_NO_",
          "Amp settings for the Friday gig, lead channel. ", 540, "\n" },
        { "notes beyond ASCII, written as references", "NOTE_",
          "R\xc3\xa9glage du caf\xc3\xa9-concert, 5 \xe2\x82\xac l'entr\xc3\xa9"
          "e. ",
          540, "\n" },
        { "lines ended as JUCE ends them", "NOTE_", "Amp settings for the Friday gig, lead channel. ", 544, "\r\n" },
        { "nearly as many entries as a start reads", "NOTE_", "Amp settings for the Friday gig. ", 473, "\n" },
    };

    // A MIDI input named by hand, longer than any the system gives.
    const auto midiIn = typedText ("USB MIDI Interface (hub port 3) ", 385);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryStorage storage;
        RecordingPrompts prompts;
        const auto file = settingsFile (storage);

        // A default save lists the program's own keys; each must still be in the file after the
        // crowded save.
        juce::StringArray programKeys;
        {
            Zr4GlobalConfiguration defaults;
            ASSERT_TRUE (defaults.saveSettings().wasOk());
            programKeys = readSettings (storage).getAllKeys();
        }

        // end is the closing tag with the case's line ending; its size stays in reserve while
        // notes are added.
        const juce::String eol (c.lineEnd), end = "</PROPERTIES>" + eol;
        juce::MemoryOutputStream text;
        // MIDI_IN and KNOB_TRACKING are typed first, as program keys the file already holds.
        text << "<PROPERTIES>" << eol << "  <VALUE name=\"MIDI_IN\" val=\"" << midiIn << "\"/>" << eol
             << "  <VALUE name=\"KNOB_TRACKING\" val=\"2\"/>" << eol;

        juce::StringArray notes;
        // Notes are added while the entries, the two program keys included, stay under
        // maxPropertiesEntries and while the next line plus the closing tag still fits in
        // maxXmlTextBytes, so the file as typed is readable.
        while (notes.size() + 2 < maxPropertiesEntries)
        {
            const auto key = c.key + juce::String (notes.size()).paddedLeft ('0', 4);
            // Each value takes valueBytes plus the note's number modulo 9: note 10 takes one byte
            // more than note 0, and note 8 takes eight more.
            const auto line = "  <VALUE name=\"" + key + "\" val=\"" +
                              typedText (c.value, c.valueBytes + notes.size() % 9) + "\"/>" + eol;

            if (text.getDataSize() + line.getNumBytesAsUTF8() + end.getNumBytesAsUTF8() > maxXmlTextBytes)
                break;

            text << line;
            notes.add (key);
        }

        text << end;
        ASSERT_TRUE (file.replaceWithData (text.getData(), text.getDataSize()));
        ASSERT_GT (file.getSize(), (juce::int64) maxXmlTextBytes - 600) << "just under what a start reads";

        Zr4GlobalConfiguration settings;
        settings.loadSettings();
        ASSERT_TRUE (settings.getUnreadFileNotice().isEmpty()) << settings.getUnreadFileNotice();
        ASSERT_EQ (settings.midiIn, midiIn);
        ASSERT_EQ (settings.knobTracking, 2);
        // A program setting changed after the load must be among what is saved.
        settings.mainWindowState = "fs 0 0 1280 800";

        // Saved while the program runs, and again as it quits: the same notes left out, said once.
        juce::Result saved = juce::Result::ok();
        bool fileWritten = true;
        for (int save = 1; save <= 2; ++save)
        {
            saved = settings.saveSettingsOrWarn();
            // fileWritten stays true only if both saves wrote the file.
            fileWritten = fileWritten && settings.didLastSaveWriteSettingsFile();
        }

        EXPECT_TRUE (fileWritten) << saved.getErrorMessage();
        // Without a written file the later checks would only repeat that failure, so the case
        // stops here.
        if (! fileWritten)
            continue;

        ASSERT_EQ (prompts.getPrompts().size(), 1u);
        EXPECT_EQ (prompts.getPrompts().front().message, saved.getErrorMessage());
        // checkPropertiesFile confirms the written file is within what a start reads.
        EXPECT_TRUE (checkPropertiesFile (file).wasOk()) << checkPropertiesFile (file).getErrorMessage();

        const auto written = readSettings (storage);
        for (const auto& key : programKeys)
            EXPECT_TRUE (written.containsKey (key)) << key;

        EXPECT_EQ (written["MIDI_IN"], midiIn);
        EXPECT_EQ (written["KNOB_TRACKING"], "2");
        EXPECT_EQ (written["MAIN_WINDOW_STATE"], "fs 0 0 1280 800");

        // The notes left out are the last ones, and no more than must be: the file is full to within one note.
        int kept = 0;
        // Counts the notes kept, starting from the first.
        while (kept < notes.size() && written.containsKey (notes[kept]))
            ++kept;

        ASSERT_LT (kept, notes.size());
        // The program keys plus an unbroken run of notes account for every entry, so no later note
        // was kept past a gap.
        EXPECT_EQ (written.size(), programKeys.size() + kept) << "the notes saved are the first ones";
        // The file is full to within one note: it either reaches the entry limit or lies within
        // 1000 bytes of the byte limit.
        EXPECT_TRUE (written.size() == maxPropertiesEntries || file.getSize() > (juce::int64) maxXmlTextBytes - 1000)
            << written.size() << " entries, " << file.getSize() << " bytes";

        juce::StringArray named;
        // Names the notes left out from the last one back, at most eight and never a kept one,
        // cutting keys over 40 characters to 40 plus "...".
        for (int i = notes.size() - 1; i >= juce::jmax (kept, notes.size() - 8); --i)
            named.add (notes[i].length() > 40 ? notes[i].substring (0, 40) + "..." : notes[i]);

        const auto leftOut = notes.size() - kept;
        // A single note left out takes the singular wording; more than eight adds "and N more",
        // with N the rest.
        EXPECT_EQ (saved.getErrorMessage(),
                   "Unable to save " + named.joinIntoString (", ") +
                       (leftOut > 8 ? " and " + juce::String (leftOut - 8) + " more" : juce::String()) + " in " +
                       file.getFullPathName() +
                       "\nThe settings file may hold at most 1024 entries and 512 KiB, and ZR4-Edit's own settings "
                       "come first: " +
                       (leftOut == 1 ? "this one" : "these") + " did not fit. " +
                       (leftOut == 1 ? "It is" : "They are") + " left out of the file; every other setting was saved.");

        // The next start reads it all, and writes the same file again.
        juce::MemoryBlock before;
        ASSERT_TRUE (file.loadFileAsData (before));
        // Reading the saved file and saving it again must give the same bytes.
        Zr4GlobalConfiguration next;
        next.loadSettings();
        EXPECT_TRUE (next.getUnreadFileNotice().isEmpty()) << next.getUnreadFileNotice();
        EXPECT_EQ (next.midiIn, midiIn);
        EXPECT_EQ (next.mainWindowState, "fs 0 0 1280 800");
        EXPECT_TRUE (next.saveSettings().wasOk());

        juce::MemoryBlock after;
        ASSERT_TRUE (file.loadFileAsData (after));
        EXPECT_TRUE (after == before);
    }
}

TEST (GlobalConfiguration, AFileAsJuceSavedItLoadsAndIsSavedWithEveryValueAsText)
{
    // As JUCE's own save left it: CR LF line ends, and a value that parsed as XML stored as the entry's child.
    const char* const savedByJuce =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<PROPERTIES>\r\n"
        "  <VALUE name=\"MIDI_IN\" val=\"USB MIDI 1\"/>\r\n"
        "  <VALUE name=\"MIDI_OUT\">\r\n"
        "    <port id=\"2\"/>\r\n"
        "  </VALUE>\r\n"
        "  <VALUE name=\"KNOB_TRACKING\" val=\"2\"/>\r\n"
        "  <VALUE name=\"MAIN_WINDOW_STATE\" val=\"fs 0 0 1024 647\"/>\r\n"
        "  <VALUE name=\"EXCHANGE_ORIGIN\" val=\"https://x.example/?a=1&amp;b=&lt;c&gt;\"/>\r\n"
        "  <VALUE name=\"MRU_SYSEX_INFO\" val=\"/home/p/Pr&#233;sets&#10;\"/>\r\n"
        "</PROPERTIES>\r\n";

    TemporaryStorage storage;
    RecordingPrompts prompts;
    ASSERT_TRUE (settingsFile (storage).create().wasOk());
    ASSERT_TRUE (settingsFile (storage).replaceWithText (savedByJuce));

    // Expected in both rounds: the child element comes back as its markup text, and entity and
    // character references are decoded.
    const auto expectSavedValues = [] (const Zr4GlobalConfiguration& settings)
    {
        EXPECT_EQ (settings.midiIn, "USB MIDI 1");
        EXPECT_EQ (settings.midiOut, "<port id=\"2\"/>");
        EXPECT_EQ (settings.knobTracking, 2);
        EXPECT_EQ (settings.mainWindowState, "fs 0 0 1024 647");
        EXPECT_EQ (settings.exchangeOrigin, "https://x.example/?a=1&b=<c>");
        EXPECT_EQ (settings.mruSysexInfo, juce::String::fromUTF8 ("/home/p/Pr\xc3\xa9sets\n"));
    };

    {
        Zr4GlobalConfiguration settings;
        settings.loadSettings();
        expectSavedValues (settings);
        ASSERT_TRUE (settings.saveSettings().wasOk());
    }

    const auto text = settingsFile (storage).loadFileAsString();
    // The save writes MIDI_OUT back as an escaped attribute value, leaving no child element in the
    // file.
    EXPECT_TRUE (text.contains ("<VALUE name=\"MIDI_OUT\" val=\"&lt;port id=&quot;2&quot;/&gt;\"/>")) << text;
    EXPECT_FALSE (text.contains ("<port"));

    Zr4GlobalConfiguration settings;
    settings.loadSettings();
    expectSavedValues (settings);
    EXPECT_TRUE (prompts.getPrompts().empty());
}

TEST (GlobalConfiguration, AFileEditedByHandKeepsEveryValueThroughAStartAndAQuit)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;

    {
        Zr4GlobalConfiguration settings;
        settings.knobTracking = 2;
        settings.checkForUpdate = false;
        settings.midiIn = "USB MIDI 1";
        ASSERT_TRUE (settings.saveSettings().wasOk());
    }

    // What the README asks for, typed as people type XML: single quotes, a note after the root, a stylesheet
    // line copied from somewhere.
    const auto file = settingsFile (storage);
    auto text = file.loadFileAsString();
    // Adds a processing instruction before the root, entries quoted with single quotes (one of
    // them holding double quotes), and a comment after the root; the load must accept all of them.
    text = text.replace ("<PROPERTIES>", "<?xml-stylesheet type='text/xsl' href='settings.xsl'?>\n<PROPERTIES>")
               .replace ("</PROPERTIES>",
                         "  <VALUE name='EXCHANGE_ORIGIN' val='http://127.0.0.1:8080/?a=\"1\"&amp;b=2'/>\n"
                         "  <VALUE name=\"UPDATE_FEED_ORIGIN\" val='http://127.0.0.1:8081/'/>\n"
                         "</PROPERTIES>\n<!-- ---- origins added by hand ---- -->\n");
    ASSERT_TRUE (file.replaceWithText (text));

    const auto expectValues = [] (const Zr4GlobalConfiguration& settings)
    {
        EXPECT_EQ (settings.knobTracking, 2);
        EXPECT_FALSE (settings.checkForUpdate);
        EXPECT_EQ (settings.midiIn, "USB MIDI 1");
        EXPECT_EQ (settings.exchangeOrigin, "http://127.0.0.1:8080/?a=\"1\"&b=2");
        EXPECT_EQ (settings.updateFeedOrigin, "http://127.0.0.1:8081/");
        EXPECT_TRUE (settings.getUnreadFileNotice().isEmpty()) << settings.getUnreadFileNotice();
    };

    for (const auto* start : { "the start after the edit", "the start after its quit" })
    {
        SCOPED_TRACE (start);
        Zr4GlobalConfiguration settings;
        settings.loadSettings();
        expectValues (settings);
        ASSERT_TRUE (settings.saveSettings().wasOk());
        // No set-aside file means the load took the edited file as readable.
        EXPECT_FALSE (file.getSiblingFile ("ZR4-Edit.settings.damaged").exists());
    }

    EXPECT_TRUE (prompts.getPrompts().empty());
}

TEST (GlobalConfiguration, ExchangeOriginFallsBackToTheEnvironment)
{
    Zr4GlobalConfiguration settings;
    const auto* variable = "ZR4_EXCHANGE_ORIGIN";
    // Keeps any value set outside the test so it can be put back at the end.
    const auto before = juce::SystemStats::getEnvironmentVariable (variable, {});

    ::setenv (variable, " http://127.0.0.1:8123/ ", 1);
    // With the setting empty, the environment variable answers, with the blanks around it trimmed.
    EXPECT_EQ (settings.getExchangeOrigin(), "http://127.0.0.1:8123/");

    settings.exchangeOrigin = "https://exchange.example/";
    EXPECT_EQ (settings.getExchangeOrigin(), "https://exchange.example/") << "the setting comes first";

    settings.exchangeOrigin = {};
    ::unsetenv (variable);
    // With neither one set, the origin is empty.
    EXPECT_EQ (settings.getExchangeOrigin(), "");

    // A variable that was unset before the test stays unset.
    if (before.isNotEmpty())
        ::setenv (variable, before.toRawUTF8(), 1);
}

TEST (GlobalConfiguration, StoredValuesAreChecked)
{
    struct Case
    {
        const char* key;
        const char* stored;
        std::function<juce::String (const Zr4GlobalConfiguration&)> loaded;
        const char* expected;
    };

    const auto number = [] (int value) { return juce::String (value); };
    // Each case stores a single key. KNOB_TRACKING 3, IR_OUTPUT_FORMAT 0, IR_PROCESSING_MODE 4 and
    // LANGUAGE 4 go back to their defaults, while MOUSE_SCROLLING 2 and IR_PROCESSING_MODE 3 are
    // kept. MOST_RECENT_DEVICE keeps 10 but reads 7 as 5 and 266 as 10. Port names are trimmed,
    // and a blank one gives the default. RESYNC_TIMEOUT_WINDOW keeps even -5.
    const Case cases[] = {
        { "KNOB_TRACKING", "3", [&] (auto& s) { return number (s.knobTracking); }, "1" },
        { "MOUSE_SCROLLING", "2", [&] (auto& s) { return number (s.mouseScrolling); }, "2" },
        { "IR_OUTPUT_FORMAT", "0", [&] (auto& s) { return number (s.irOutputFormat); }, "2" },
        { "IR_PROCESSING_MODE", "3", [&] (auto& s) { return number (s.irProcessingMode); }, "3" },
        { "IR_PROCESSING_MODE", "4", [&] (auto& s) { return number (s.irProcessingMode); }, "1" },
        { "MOST_RECENT_DEVICE", "10", [&] (auto& s) { return number (s.mostRecentDevice); }, "10" },
        { "MOST_RECENT_DEVICE", "7", [&] (auto& s) { return number (s.mostRecentDevice); }, "5" },
        { "MOST_RECENT_DEVICE", "266", [&] (auto& s) { return number (s.mostRecentDevice); }, "10" },
        { "LANGUAGE", "4", [&] (auto& s) { return number (s.language); }, "1" },
        { "MIDI_IN", "   ", [] (auto& s) { return s.midiIn; }, "ZR4 MIDI" },
        { "MIDI_OUT", " Port 2 ", [] (auto& s) { return s.midiOut; }, "Port 2" },
        { "RESYNC_TIMEOUT_WINDOW", "-5", [&] (auto& s) { return number (s.resyncTimeoutWindow); }, "-5" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + " = '" + c.stored + "'");
        TemporaryStorage storage;
        RecordingPrompts prompts;
        // Only that key is in the file, so every other setting reads its default.
        writeSettings (storage, { { c.key, c.stored } });

        Zr4GlobalConfiguration settings;
        settings.loadSettings();
        EXPECT_EQ (c.loaded (settings), c.expected);
    }
}

TEST (GlobalConfiguration, LanguageIsAlwaysSavedAsEnglish)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;
    writeSettings (storage, { { "LANGUAGE", "4" } });

    Zr4GlobalConfiguration settings;
    settings.loadSettings();
    // Whatever language the load read, the save writes 1.
    settings.saveSettings();
    EXPECT_EQ (readSettings (storage)["LANGUAGE"], "1");
}

TEST (GlobalConfiguration, AbsentKeysKeepTextsButResetNumbers)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;
    writeSettings (storage, { { "SHOW_TOOLTIPS", "0" } });

    Zr4GlobalConfiguration settings;
    settings.mruDirectory = "/somewhere/else";
    settings.knobTracking = 2;
    settings.checkForUpdate = false;
    // Of the settings set before the load and absent from the file, the folder text keeps its
    // value, while the number and the flag go back to their defaults.
    settings.loadSettings();

    EXPECT_EQ (settings.mruDirectory, "/somewhere/else");
    EXPECT_EQ (settings.knobTracking, 1);
    EXPECT_TRUE (settings.checkForUpdate);
    EXPECT_FALSE (settings.showTooltips);
}

TEST (GlobalConfiguration, AFileThatCannotBeReadIsKeptAsideAndSaidOnce)
{
    struct Case
    {
        const char* what;
        std::function<juce::MemoryBlock (const juce::MemoryBlock& good)> damage;
        const char* reason;
    };

    // Returns a damage function that adds bytes after the end of the good file.
    const auto appended = [] (const char* tail)
    {
        return [tail] (const juce::MemoryBlock& good)
        {
            auto damaged = good;
            damaged.append (tail, std::strlen (tail));
            return damaged;
        };
    };

    // Returns a damage function that replaces text inside the good file.
    const auto edited = [] (const char* from, const char* to)
    {
        return [from, to] (const juce::MemoryBlock& good)
        {
            const auto text = good.toString().replace (from, to);
            return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
        };
    };

    // Each damages a file that is otherwise a good one holding KNOB_TRACKING 2, over several lines.
    const Case cases[] = {
        // JUCE's parser would read past the end of this one.
        { "a text ending inside a multi-byte sequence", appended ("\xfc"), "The text is not valid UTF-8 on line 6" },
        { "a declared entity", appended ("<!DOCTYPE a>"), "The text declares a DOCTYPE on line 6" },
        { "a value whose quotes do not match", edited ("val=\"2\"", "val=\"2'"),
          "The text is not well-formed XML: a '<' inside an attribute value on line 4" },
        // Sound XML, but juce::PropertiesFile reads nothing from it, and the next save would write over it.
        { "no PROPERTIES element", edited ("PROPERTIES", "SETTINGS"),
          "Its outermost element is SETTINGS, where the file needs PROPERTIES" },
        // JUCE finds the PROPERTIES element in the first 8192 bytes alone: a character that cut splits in what it
        // parses there would take its parser past their end.
        { "a note in the root's start tag with a letter beyond ASCII crossing byte 8192",
          [] (const juce::MemoryBlock& good)
          {
              // The letter's first byte is the last of the 8192.
              const auto before = good.toString().indexOf ("<PROPERTIES>") + (int) std::strlen ("<PROPERTIES note=\"");
              // before is the offset just after the attribute's opening quote. The 8191 - before
              // letters x then end at offset 8190, and the three-byte character begins at offset
              // 8191, the last of the first 8192 bytes. With before at 100, for example, the x's
              // fill offsets 100 to 8190.
              const auto note = "<PROPERTIES note=\"" + juce::String::repeatedString ("x", 8191 - before) +
                                juce::String::fromUTF8 ("\xe2\x82\xac") + "\">";
              const auto text = good.toString().replace ("<PROPERTIES>", note);
              return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
          },
          "Its outermost element does not start and end its tag within the first 8192 bytes, where the PROPERTIES "
          "element is looked for" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryStorage storage;
        RecordingPrompts prompts;
        // JUCE writes the good file with KNOB_TRACKING 2, so the damage is the only thing wrong
        // with it.
        writeSettings (storage, { { "KNOB_TRACKING", "2" } });
        const auto file = settingsFile (storage);
        juce::MemoryBlock good;
        ASSERT_TRUE (file.loadFileAsData (good));
        const auto damaged = c.damage (good);
        ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));

        Zr4GlobalConfiguration settings;
        settings.loadSettings();
        EXPECT_EQ (settings.knobTracking, 1) << "the defaults stay";

        const auto aside = file.getSiblingFile ("ZR4-Edit.settings.damaged");
        juce::MemoryBlock kept;
        ASSERT_TRUE (aside.loadFileAsData (kept));
        // The set-aside file holds the damaged bytes unchanged.
        EXPECT_EQ (kept, damaged);

        // The notice names the file, gives the reason followed by a full stop, and says where the
        // old file went.
        EXPECT_EQ (settings.getUnreadFileNotice(),
                   "ZR4-Edit could not read its settings file:\n" + file.getFullPathName() + "\n\n" + c.reason +
                       ".\n\nThe default settings are in use. The old file is kept as\n" + aside.getFullPathName());

        settings.knobTracking = 2;
        // The save writes a new file under the settings' name and leaves the set-aside copy alone.
        ASSERT_TRUE (settings.saveSettings().wasOk());
        EXPECT_EQ (readSettings (storage)["KNOB_TRACKING"], "2") << "a fresh file replaces it";
        juce::MemoryBlock keptAfterSave;
        ASSERT_TRUE (aside.loadFileAsData (keptAfterSave));
        EXPECT_EQ (keptAfterSave, damaged) << "the old file outlives the save";
        EXPECT_TRUE (prompts.getPrompts().empty()) << "the application shows the notice once its window is up";
    }
}

// A pipe or a device where the settings belong (an archive of them unpacked as it is, a link set by hand): JUCE's
// reading would wait for ever on the pipe's open, and read the device, which says it is empty, without end.
TEST (GlobalConfiguration, WhatIsNoRegularFileIsSetAsideUnopened)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;
    const auto file = settingsFile (storage);
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // The settings file is a pipe, and the colour file is a link to a device.
    const auto path = test::makePipe (file.getFullPathName().toStdString());
    test::makeLink (file.getSiblingFile ("color-assignments.dat").getFullPathName().toStdString(), "/dev/zero");

    Zr4GlobalConfiguration settings;
    {
        // If the load blocks, the watchdog releases the pipe so the test can end, and fired()
        // records that it had to.
        test::StepWatchdog watchdog ("the settings' load", [path] { test::StepWatchdog::releasePipe (path); });
        settings.loadSettings();
        EXPECT_FALSE (watchdog.fired()) << "the start waited on the pipe";
    }

    const auto aside = file.getSiblingFile ("ZR4-Edit.settings.damaged");
    // The pipe itself is moved aside without being opened.
    EXPECT_TRUE (std::filesystem::is_fifo (aside.getFullPathName().toStdString())) << "kept as it was";
    EXPECT_EQ (settings.getUnreadFileNotice(),
               "ZR4-Edit could not read its settings file:\n" + file.getFullPathName() + "\n\nUnable to read " +
                   file.getFullPathName() +
                   ": not a regular file.\n\nThe default settings are in use. The old file is kept as\n" +
                   aside.getFullPathName());
    // The colour table stays empty, so the device was not read.
    EXPECT_TRUE (settings.colorAssignments.groups.isEmpty());
    EXPECT_TRUE (prompts.getPrompts().empty());
}

TEST (GlobalConfiguration, EachRefusedFileIsKeptBesideTheOnesBefore)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;
    const auto file = settingsFile (storage);
    const char* const names[] = { "ZR4-Edit.settings.damaged", "ZR4-Edit.settings.damaged-2" };
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());

    // Each refused text says where it should end up.
    const auto damaged = [] (const juce::String& name)
    { return "<PROPERTIES><VALUE name=\"KNOB_TRACKING\" val=\"2\"/></PROPERTIES><!DOCTYPE " + name + ">"; };

    // Two starts in a row, each refusing the file: the first may be the user's real settings, which the second
    // must not take the place of.
    for (const auto* name : names)
    {
        SCOPED_TRACE (name);
        // Each round writes a text refused for its DOCTYPE, whose name tells where the copy should
        // be kept.
        ASSERT_TRUE (file.replaceWithText (damaged (name)));

        Zr4GlobalConfiguration settings;
        settings.loadSettings();
        // The first refusal takes the plain name. The second finds that name taken and uses the
        // "-2" name, so the first copy survives.
        EXPECT_TRUE (settings.getUnreadFileNotice().endsWith ("The old file is kept as\n" +
                                                              file.getSiblingFile (name).getFullPathName()))
            << settings.getUnreadFileNotice();
        // The save in between writes a good file, which the next round overwrites with damage
        // again.
        ASSERT_TRUE (settings.saveSettings().wasOk());
    }

    // Each kept file still holds its own text.
    for (const auto* name : names)
        EXPECT_EQ (file.getSiblingFile (name).loadFileAsString(), damaged (name));
}

TEST (GlobalConfiguration, FailedSaveNamesTheFileAndWhyAndWarnsOnce)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;
    // One configuration serves both cases, so what it remembers of shown failures carries over;
    // promptsBefore keeps the counts per case.
    Zr4GlobalConfiguration settings;

    // Tests run as root, which may write anywhere: a folder standing where a file belongs fails for anyone.
    struct Case
    {
        const char* what;
        juce::File blocked;
    };

    const Case cases[] = {
        { "the settings file", settingsFile (storage) },
        { "the colour assignments", storage.applicationFolder().getChildFile ("color-assignments.dat") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto promptsBefore = prompts.getPrompts().size();
        // deleteFile succeeds when nothing is there, and the folder then takes the file's place.
        ASSERT_TRUE (c.blocked.deleteFile() && c.blocked.createDirectory().wasOk());

        const auto failed = settings.saveSettingsOrWarn();
        ASSERT_TRUE (failed.failed());
        // The message starts with the blocked path and a line break, and then gives the reason.
        EXPECT_TRUE (failed.getErrorMessage().startsWith ("Unable to save " + c.blocked.getFullPathName() + "\n"));
        EXPECT_TRUE (failed.getErrorMessage().contains ("A folder of that name exists"));

        ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
        const auto& warning = prompts.getPrompts().back();
        // The warning is shown asynchronously, under the program's title, with the error as its
        // text.
        EXPECT_TRUE (warning.async);
        EXPECT_EQ (warning.title, "ZR4-Edit");
        EXPECT_EQ (warning.message, failed.getErrorMessage());

        // Repeating the same failure raises no new prompt.
        EXPECT_TRUE (settings.saveSettingsOrWarn().failed());
        EXPECT_EQ (prompts.getPrompts().size(), promptsBefore + 1) << "the same failure is told once";

        ASSERT_TRUE (c.blocked.deleteRecursively());
        // Once the folder is gone the save succeeds without a prompt. The second case's failure is
        // a different one and is told again.
        EXPECT_TRUE (settings.saveSettingsOrWarn().wasOk());
        EXPECT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
    }
}

TEST (GlobalConfiguration, ColourAssignmentsLiveBesideTheSettingsFile)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;
    {
        Zr4GlobalConfiguration settings;
        // Group 4 maps the name "Clean" to colour id 2.
        settings.colorAssignments.assign (4, "Clean", 2);
        settings.saveSettings();
    }
    EXPECT_TRUE (storage.applicationFolder().getChildFile ("color-assignments.dat").existsAsFile());

    Zr4GlobalConfiguration settings;
    settings.loadSettings();
    ASSERT_NE (settings.colorAssignments.findGroup (4), nullptr);
    EXPECT_EQ (settings.colorAssignments.findGroup (4)->colourIdOf ("Clean"), 2u);

    storage.applicationFolder().getChildFile ("color-assignments.dat").deleteFile();
    // Loading with the file gone leaves the table as it was instead of emptying it.
    settings.loadSettings();
    EXPECT_EQ (settings.colorAssignments.findGroup (4)->colourIdOf ("Clean"), 2u)
        << "without the file the table stays as it was";
}

TEST (GlobalConfiguration, ATemplatesFolderThatCannotBeMadeIsReported)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;
    const auto blocker = storage.documents().getChildFile ("a file");
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));
    const auto wanted = blocker.getChildFile ("templates").getFullPathName();
    // The templates path runs through a regular file, so its folder cannot be made.
    writeSettings (storage, { { "TEMPLATES_DIR", wanted } });

    // As the program starts: the settings are read for the instance question, then again.
    Zr4GlobalConfiguration settings;
    // Two loads, as at a start, and only the first failure prompts.
    settings.loadSettings();
    settings.loadSettings();

    EXPECT_EQ (settings.templatesDir, wanted);
    ASSERT_EQ (prompts.getPrompts().size(), 1u) << "the same folder is told once";
    EXPECT_EQ (prompts.getPrompts()[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (prompts.getPrompts()[0].title, "Preset Templates");
    EXPECT_EQ (prompts.getPrompts()[0].message, "Unable to create Templates directory: " + wanted +
                                                    "\nPlease correct the Preset Templates path in the "
                                                    "Preferences::Workpsace.");

    // Made meanwhile, the folder fails again later: that is news.
    ASSERT_TRUE (blocker.deleteFile());
    // With the blocker gone, this load makes the folder, and the remembered failure no longer
    // holds. After the blocker is restored, the next load fails and prompts again.
    settings.loadSettings();
    ASSERT_TRUE (juce::File (wanted).deleteRecursively() && blocker.replaceWithText ("in the way"));
    settings.loadSettings();
    EXPECT_EQ (prompts.getPrompts().size(), 2u);
}

TEST (GlobalConfiguration, FoldersCopiedWithATrailingSeparatorAreTheFoldersNamed)
{
    // As a file manager copies a path, edited into the settings by hand: the folders are there, and each name ends in
    // a character beyond ASCII, then "/".
    TemporaryStorage storage;
    RecordingPrompts prompts;
    const auto blocks =
        storage.documents().getChildFile (juce::CharPointer_UTF8 ("\xe3\x83\x96\xe3\x83\xad\xe3\x83\x83\xe3\x82\xaf"));
    const auto templates = storage.documents().getChildFile (
        juce::CharPointer_UTF8 ("\xd0\xa8\xd0\xb0\xd0\xb1\xd0\xbb\xd0\xbe\xd0\xbd\xd1\x8b"));
    ASSERT_TRUE (blocks.createDirectory().wasOk() && templates.createDirectory().wasOk());
    // Each setting ends in "/" after a name beyond ASCII.
    const auto blocksSetting = blocks.getFullPathName() + "/";
    const auto templatesSetting = templates.getFullPathName() + "/";
    writeSettings (storage, { { "BLOCKS_DEFS_DIR", blocksSetting }, { "TEMPLATES_DIR", templatesSetting } });

    {
        Zr4GlobalConfiguration settings;
        settings.loadSettings();
        EXPECT_EQ (settings.blocksDefsDir, blocksSetting);
        EXPECT_EQ (settings.templatesDir, templatesSetting);

        Zr4BlockLibraryManager library{ &settings };
        library.createLibraryFolder();
        // The library takes the path with its trailing separator as the existing folder and
        // creates no other.
        EXPECT_EQ (library.libraryFolder(), blocks);

        juce::String folder;
        settings.getTemplatesDirectory (folder);
        // fileAtPath turns the setting back into the same folder.
        EXPECT_EQ (fileAtPath (folder), templates);
        ASSERT_TRUE (settings.saveSettings().wasOk());
    }

    EXPECT_EQ (storage.documents().getNumberOfChildFiles (juce::File::findDirectories), 2)
        << "no folder of another name was made";
    EXPECT_TRUE (prompts.getPrompts().empty());

    const auto saved = readSettings (storage);
    // The settings are saved as typed, the trailing "/" included.
    EXPECT_EQ (saved["BLOCKS_DEFS_DIR"], blocksSetting);
    EXPECT_EQ (saved["TEMPLATES_DIR"], templatesSetting);
}

TEST (GlobalConfiguration, FolderGettersFallBackToDocuments)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;
    Zr4GlobalConfiguration settings;
    const auto gone = storage.documents().getChildFile ("gone");
    ASSERT_TRUE (gone.createDirectory().wasOk());
    settings.templatesDir = gone.getFullPathName();
    settings.mruDirectory = gone.getFullPathName();
    // Both folders are gone by the time the getters run.
    gone.deleteRecursively();

    juce::String folder;
    settings.getTemplatesDirectory (folder);
    // A missing templates folder falls back to documents, and the setting is rewritten as well.
    EXPECT_EQ (folder, storage.documents().getFullPathName());
    EXPECT_EQ (settings.templatesDir, folder) << "the setting itself is replaced";

    // The import getter gives mruDirImport here.
    settings.getImportDirectory (folder);
    EXPECT_EQ (folder, settings.mruDirImport);
    // A missing recent folder resets the setting to documents.
    settings.getMruDirectory (folder);
    EXPECT_EQ (settings.mruDirectory, storage.documents().getFullPathName());
}

TEST (GlobalConfiguration, EnsureExistingFolderKeepsOnlyWhatExists)
{
    TemporaryStorage storage;
    const auto file = storage.documents().getChildFile ("preset.syx");
    ASSERT_TRUE (file.replaceWithText ("x"));
    const auto documents = storage.documents().getFullPathName();

    // Empty, missing and relative paths become the documents folder; an existing folder is kept,
    // and so is an existing file's path.
    const std::pair<juce::String, juce::String> cases[] = {
        { "", documents },
        { storage.root.getChildFile ("missing").getFullPathName(), documents },
        { "relative/folder", documents },
        { storage.root.getFullPathName(), storage.root.getFullPathName() },
        { file.getFullPathName(), file.getFullPathName() },
    };

    for (auto& [given, expected] : cases)
    {
        SCOPED_TRACE (given);
        auto path = given;
        ensureExistingFolder (path);
        EXPECT_EQ (path, expected);
    }
}
} // namespace
} // namespace zr4
