/*
 * Tests LanguageStore, which answers each text id with the value stored under that id's key in
 * textKeys, falling back to defaultTexts, once the application has set both tables. Language 1
 * reads english.laxml and other languages read default.laxml, both from the application folder. A
 * file is checked before it is read. One that fails leaves every text in English, stays as it was
 * on disk and gives one notice stating why.
 */
#include "model/LanguageStore.h"

#include "base/XmlTextGuard.h"
#include "model/LanguageTexts.h"
#include "model/PropertiesFileCheck.h"
#include "model/StoredDataTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace zr4
{
namespace
{
// Writes the pairs in the XML properties format the store reads, under name in the application
// folder; a failed save marks the test failed.
void writeLanguageFile (const TemporaryStorage& storage, const char* name, const juce::StringPairArray& values)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile file (storage.applicationFolder().getChildFile (name), options);
    for (auto& key : values.getAllKeys())
        file.setValue (key, values[key]);
    ASSERT_TRUE (file.save());
}

struct LanguageStoreTest : public ::testing::Test
{
    // The store holds no tables of its own, and getText answers only after they are set.
    void useTables()
    {
        store->textKeys = textKeys;
        store->defaultTexts = defaultTexts;
    }

    TemporaryStorage storage;
    std::unique_ptr<LanguageStore> store;
};

TEST_F (LanguageStoreTest, WithoutALanguageFileEveryTextIsEnglish)
{
    // Nothing has been written to this storage, so every text comes from defaultTexts while
    // english.laxml is still named as the file in use.
    store = std::make_unique<LanguageStore>();
    useTables();

    juce::String text;
    EXPECT_TRUE (store->getText (PROMPT_YES, text));
    EXPECT_EQ (text, "Yes");
    EXPECT_TRUE (store->getText (PROMPT_BLOCKLIB_ERROR_LOGGED, text));
    EXPECT_EQ (text, "Errors were encountered while reading the Block Library entries.\n\nPlease see the file "
                     "\"block_library.log\" in the Block Library directory for a listing of errors.");
    EXPECT_EQ (store->getLanguageFile()->getFile(), storage.applicationFolder().getChildFile ("english.laxml"));
}

TEST_F (LanguageStoreTest, ALanguageFileReplacesTextsKeyByKey)
{
    juce::StringPairArray translated;
    translated.set ("PROMPT_YES", "Ja");
    translated.set ("PROMPT_OK", "");
    // The key keeps the spelling PROMT used by textKeys. Its value is UTF-8 text beyond ASCII,
    // which must come back unchanged.
    translated.set ("PROMT_BYPASS_MODE_TITLE", juce::String::fromUTF8 ("Umgehen/\xc3\x9c"
                                                                       "berbr\xc3\xbc"
                                                                       "cken"));
    writeLanguageFile (storage, "english.laxml", translated);

    store = std::make_unique<LanguageStore>();
    useTables();

    // Keys the file holds win, and keys it lacks, such as PROMPT_NO, keep their English text.
    const std::pair<int, juce::String> cases[] = {
        { PROMPT_YES, "Ja" },
        { PROMPT_NO, "No" },
        { PROMPT_OK, "OK" }, // an empty translation falls back to English
        { PROMT_BYPASS_MODE_TITLE, translated["PROMT_BYPASS_MODE_TITLE"] },
    };

    for (auto& [id, expected] : cases)
    {
        juce::String text;
        EXPECT_TRUE (store->getText (id, text)) << id;
        EXPECT_EQ (text, expected) << id;
    }
}

// Each case writes raw bytes rather than going through juce::PropertiesFile. It then checks the
// text for yes, the notice, that the bytes on disk stay as written, and that leaving the language
// and coming back neither repeats nor drops the notice.
TEST_F (LanguageStoreTest, AFileWrittenByHandIsReadAndOneThatCannotBeIsSaidOnce)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* yes;
        const char* reason; // empty when the file is read
    };

    // The text for yes, then further texts up to the given number of entries.
    const auto entries = [] (int count)
    {
        // Only the first entry is a real text; the rest are empty TEXT_1, TEXT_2 and so on, so
        // entries (3) holds three VALUE elements.
        std::string text = "<PROPERTIES>\n  <VALUE name=\"PROMPT_YES\" val=\"Ja\"/>\n";
        for (int i = 1; i < count; ++i)
            text += "  <VALUE name=\"TEXT_" + std::to_string (i) + "\" val=\"\"/>\n";

        return text + "</PROPERTIES>\n";
    };

    // A refused case falls back to "Yes" and names its reason. The one-more case reports 1025
    // entries against a limit of 1024, so entries (maxPropertiesEntries) sits exactly at the limit
    // and is still read. The single-quoted value '"Ja"' keeps its double quotes.
    const Case cases[] = {
        { "single quotes and notes around the root",
          "<?xml version='1.0'?>\n<!-- German -->\n<PROPERTIES>\n  <VALUE name='PROMPT_YES' val='\"Ja\"'/>\n"
          "</PROPERTIES>\n<!-- end -->\n",
          "\"Ja\"", "" },
        { "a comment holding a line of dashes",
          "<!-- ---- German ---- -->\n<PROPERTIES>\n  <VALUE name=\"PROMPT_YES\" val=\"Ja\"/><!-- -- -->\n"
          "</PROPERTIES>\n",
          "Ja", "" },
        { "as many texts as a language file may hold", entries (maxPropertiesEntries), "Ja", "" },
        // juce::PropertiesFile looks each key up among those before it: its time grows with the square of the texts.
        { "one text more", entries (maxPropertiesEntries + 1), "Yes",
          "It holds 1025 entries, more than the 1024 such a file may hold" },
        // JUCE's parser copies the value read so far for each reference in it.
        { "a text too long",
          "<PROPERTIES>\n  <VALUE name=\"PROMPT_YES\" val=\"" + std::string (maxXmlValueBytes + 1, 'J') +
              "\"/>\n</PROPERTIES>\n",
          "Yes", "The text holds an attribute value longer than 16384 bytes on line 2" },
        // JUCE's parser would read past the end of the text.
        { "a text ending inside a multi-byte sequence",
          "<PROPERTIES>\n  <VALUE name=\"PROMPT_YES\" val=\"Ja\"/>\n</PROPERTIES>\xfc", "Yes",
          "The text is not valid UTF-8 on line 3" },
        { "an entity of no DTD", "<PROPERTIES>\n  <VALUE name=\"PROMPT_YES\" val=\"J&auml;\"/>\n</PROPERTIES>", "Yes",
          "The text holds a reference that is not one of XML's own on line 2" },
        { "no PROPERTIES element", "<TEXTS>\n  <VALUE name=\"PROMPT_YES\" val=\"Ja\"/>\n</TEXTS>", "Yes",
          "Its outermost element is TEXTS, where the file needs PROPERTIES" },
        // JUCE finds the PROPERTIES element in the file's first 8192 bytes alone, where a character cut in two would
        // take its parser past their end; past the root's start tag it reads nothing of them.
        { "a note before the root crossing byte 8192 with a letter beyond ASCII",
          "<!-- " + std::string (juceFirstLookBytes - 6, 'x') + "\xe2\x82\xac -->\n" + entries (1), "Yes",
          "Its outermost element does not start and end its tag within the first 8192 bytes, where the PROPERTIES "
          "element is looked for" },
        { "texts crossing byte 8192 with letters beyond ASCII",
          "<PROPERTIES>\n  <VALUE name=\"NOTE\" val=\"" + std::string (juceFirstLookBytes, 'x') +
              "\xe2\x82\xac\"/>\n  <VALUE name=\"PROMPT_YES\" val=\"\xc3\x84\"/>\n</PROPERTIES>\n",
          "\xc3\x84", "" },
        { "a key longer than a key may be",
          "<PROPERTIES>\n  <VALUE name=\"PROMPT_YES\" val=\"Ja\"/>\n  <VALUE name=\"" + std::string (100, 'K') +
              "\" val=\"\"/>\n</PROPERTIES>\n",
          "Yes", "It holds a key longer than 64 bytes (KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK...)" },
    };

    const auto file = storage.applicationFolder().getChildFile ("english.laxml");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithData (c.text.data(), c.text.size()));

        // A fresh store per case reads that case's file and carries no notice from an earlier one.
        store = std::make_unique<LanguageStore>();
        useTables();

        juce::String text;
        EXPECT_TRUE (store->getText (PROMPT_YES, text));
        EXPECT_EQ (text, c.yes);

        const juce::String reason (c.reason);
        // An empty reason means the file was read and no notice is expected. Otherwise the notice
        // gives the full path, then the reason, then says that English is shown and the file is
        // kept.
        EXPECT_EQ (store->getUnreadFileNotice(), reason.isEmpty()
                                                     ? juce::String()
                                                     : "ZR4-Edit could not read its language file:\n" +
                                                           file.getFullPathName() + "\n\n" + reason +
                                                           ".\n\nEvery text is shown in English. The file is left as "
                                                           "it is.");
        juce::MemoryBlock kept;
        ASSERT_TRUE (file.loadFileAsData (kept));
        EXPECT_EQ (kept, juce::MemoryBlock (c.text.data(), c.text.size())) << "the translator's file is untouched";

        // Selecting 2 and then 1 opens english.laxml again. The notice must still be there for a
        // refused file and still absent for a read one.
        store->setLanguage (2);
        store->setLanguage (1);
        EXPECT_EQ (store->getUnreadFileNotice().isEmpty(), reason.isEmpty())
            << "a file opened again is not said again, nor forgotten";
    }
}

TEST_F (LanguageStoreTest, UnknownIdsAndMissingTablesLeaveTheTextAlone)
{
    store = std::make_unique<LanguageStore>();
    juce::String text = "unchanged";
    // Without tables getText returns false and leaves text as it was.
    EXPECT_FALSE (store->getText (PROMPT_YES, text)) << "before the application has set the tables";

    useTables();

    // -1 lies below the first id, 114 is one past the last id (113) and 1000 is far beyond; none
    // has a key, so text stays "unchanged".
    for (auto id : { -1, 114, 1000 })
    {
        EXPECT_FALSE (store->getText (id, text)) << id;
        EXPECT_EQ (text, "unchanged");
    }
}

TEST_F (LanguageStoreTest, OtherLanguagesUseTheDefaultFile)
{
    store = std::make_unique<LanguageStore>();
    useTables();
    // Any language other than 1 maps to default.laxml.
    store->setLanguage (2);
    const auto* file = store->getLanguageFile();
    ASSERT_NE (file, nullptr);
    EXPECT_EQ (file->getFile(), storage.applicationFolder().getChildFile ("default.laxml"));

    // Told by what it reads rather than by the file object's address, which a reopened file could be given too.
    juce::StringPairArray translated;
    translated.set ("PROMPT_YES", "Oui");
    // The file appears only after language 2 was opened, so what was opened held no "Oui".
    writeLanguageFile (storage, "default.laxml", translated);
    // Selecting the current language keeps the file already open, so yes stays "Yes".
    store->setLanguage (2);
    juce::String text;
    ASSERT_TRUE (store->getText (PROMPT_YES, text));
    EXPECT_EQ (text, "Yes") << "selecting the current language again reopens nothing";

    // Leaving and selecting 2 anew opens default.laxml again, now finding "Oui".
    store->setLanguage (1);
    store->setLanguage (2);
    ASSERT_TRUE (store->getText (PROMPT_YES, text));
    EXPECT_EQ (text, "Oui") << "selecting it anew reads it";
}

TEST (LanguageTexts, KeysAndEnglishTextsCoverEveryId)
{
    for (int id = 0; id <= PRESET_FOOTSWITCHES_WARN_GLOBAL_MODE; ++id)
    {
        EXPECT_TRUE (nameForCode (textKeys, id).isNotEmpty()) << id;
        EXPECT_TRUE (nameForCode (defaultTexts, id).isNotEmpty()) << id;
    }

    EXPECT_EQ (PRESET_FOOTSWITCHES_WARN_GLOBAL_MODE, 113);
    EXPECT_EQ (nameForCode (textKeys, PROMT_BYPASS_MODE_TITLE), "PROMT_BYPASS_MODE_TITLE");
    // 114 lies past the table, so its name is empty.
    EXPECT_EQ (nameForCode (textKeys, 114), "");
    EXPECT_EQ (nameForCode (languageFiles, 1), "english.laxml");
}
} // namespace
} // namespace zr4
