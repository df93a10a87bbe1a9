#include "model/LanguageStore.h"

#include "model/LanguageTexts.h"
#include "model/ProductInfo.h"
#include "model/PropertiesFileCheck.h"
#include "model/StorageFolders.h"

namespace zr4
{
JUCE_IMPLEMENT_SINGLETON (LanguageStore)

LanguageStore::LanguageStore()
{
    options.applicationName = ProductInfo::productName;
    options.filenameSuffix = ".laxml";
    options.folderName =
        juce::String (ProductInfo::companyName) + juce::File::getSeparatorString() + ProductInfo::productName;

    setLanguage (1);
}

LanguageStore::~LanguageStore()
{
    closeLanguageFile();
    clearSingletonInstance();
}

void LanguageStore::setLanguage (int newLanguageId)
{
    if (newLanguageId == languageId)
        return;

    languageId = newLanguageId;
    closeLanguageFile();
    openLanguageFile();
}

void LanguageStore::closeLanguageFile()
{
    if (languageFile != nullptr)
    {
        const juce::ScopedLock lock (languageFile->getLock());

        if (languageFile->needsToBeSaved())
            languageFile->save();
    }

    languageFile.reset();
}

void LanguageStore::openLanguageFile()
{
    auto fileName = nameForCode (languageFiles, languageId);

    if (fileName.isEmpty())
        fileName = juce::String ("default") + ".laxml";

    juce::String folder;
    languageFolder (folder);

    if (! juce::File (folder).isDirectory())
        juce::File (folder).createDirectory();

    // A file the XML guard refuses is never handed to JUCE's parser: it reads as no file, so every text
    // comes out in English. The translator's file stays where it is; the start says why once.
    const juce::File file (folder + fileName);
    const auto check = checkPropertiesFile (file);
    languageFile = std::make_unique<juce::PropertiesFile> (check.wasOk() ? file : juce::File(), options);

    if (check.failed() && unreadFileNotice.isEmpty())
        unreadFileNotice = describeUnreadFile ("language file", file, check,
                                               "Every text is shown in English. The file is left as it is.");
}

bool LanguageStore::getText (int textId, juce::String& text) const
{
    if (textKeys == nullptr || defaultTexts == nullptr)
        return false;

    const auto key = nameForCode (textKeys, textId);
    const auto english = nameForCode (defaultTexts, textId);

    if (key.isEmpty() || english.isEmpty() || languageFile == nullptr)
        return false;

    // A translator who left a value empty meant "not translated yet", not "show nothing".
    const auto translated = languageFile->getValue (key);
    text = translated.isNotEmpty() ? translated : english;
    return true;
}

void languageFolder (juce::String& folder)
{
    folder = StorageFolders::current().applicationFolder().getFullPathName() + juce::File::getSeparatorString();
}
} // namespace zr4
