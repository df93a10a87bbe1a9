#pragma once

#include "link/CodeNameEntry.h"

#include <juce_data_structures/juce_data_structures.h>

namespace zr4
{
//==============================================================================
/**
    Gives every user-interface text by its id, in the selected language: a language file (a
    properties file of text keys and translations) overrides the English text key by key, and a
    key the file lacks or leaves empty comes out in English. A file the XML guard refuses, or in which
    juce::PropertiesFile would find no texts (checkPropertiesFile), is not read at all: every text comes out in
    English, and getUnreadFileNotice says so for the application to show.

    The application sets the two tables (textKeys, defaultTexts) once after creating the store;
    until then no text is found. Language files live in the program's folder under the
    configuration root; nothing in the program writes to them.

    One instance, made by getInstance() and deleted by the application; tests construct their own.

    Thread: message thread.
*/
class LanguageStore
{
public:
    LanguageStore();
    ~LanguageStore();

    /** Selects a language and opens its file; nothing when it is the current one. */
    void setLanguage (int languageId);

    /** Opens the current language's file, closing the one open before. */
    void openLanguageFile();

    /** The text of the id; false, with the text untouched, for an id without an entry or before the tables are set. */
    bool getText (int textId, juce::String& text) const;

    int getLanguage() const { return languageId; }

    /** Empty unless a language file could not be read: the first such file, why, and that the texts are in
        English, in words for the user. Kept for the store's life, so that the start says it once. */
    const juce::String& getUnreadFileNotice() const { return unreadFileNotice; }

    /** The language file in use; never null once constructed. */
    const juce::PropertiesFile* getLanguageFile() const { return languageFile.get(); }

    const CodeNameEntry* textKeys = nullptr;
    const CodeNameEntry* defaultTexts = nullptr;

    JUCE_DECLARE_SINGLETON (LanguageStore, true)

private:
    void closeLanguageFile();

    int languageId = 0;
    std::unique_ptr<juce::PropertiesFile> languageFile;
    juce::PropertiesFile::Options options;
    juce::String unreadFileNotice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanguageStore)
};

/** The folder of the language files, with a trailing separator. */
void languageFolder (juce::String& folder);
} // namespace zr4
