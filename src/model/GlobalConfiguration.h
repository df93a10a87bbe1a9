#pragma once

#include "model/ColorAssignmentTable.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <initializer_list>

namespace zr4
{
//==============================================================================
/**
    The user's settings: working folders, MIDI port names, display and prompt options, window
    states. The rest of the program reads and writes the members directly; loadSettings() and
    saveSettings() exchange them with the ".settings" properties file in the program's folder
    under the configuration root, and the colour assignments with "color-assignments.dat" beside it.

    A value out of range loads as its default; a missing or unreadable file leaves every member
    as it was. A settings file that the XML guard refuses (damaged text JUCE's parser cannot be trusted with),
    or in which juce::PropertiesFile would find no settings (checkPropertiesFile), is never handed to it: it is
    moved aside as "<name>.damaged" ("<name>.damaged-2", ... when earlier ones are there, never over them), loading
    goes on as for a missing file, and getUnreadFileNotice says so, naming the file set aside, for the application
    to show once its window is up. juce::PropertiesFile reads the file but never
    writes it: saveSettings writes JUCE's layout itself, each value as its entry's "val" attribute and never
    parsed, so that any value (a port name that looks like XML included) comes back exactly as it was saved, and
    never writes what the next start would refuse or read back changed: an entry whose value would take more than
    maxXmlValueBytes in the file, or holds bytes that are no Unicode character (as a folder or port name on Linux
    can), is left out of it, and so are entries added by hand beyond what a start reads (maxPropertiesEntries,
    maxXmlTextBytes), the program's own keys always kept; the save says so, naming them.
    A file in which JUCE stored values as child elements still loads; the next save writes them as attributes
    too. A save reports whether both files reached the disk (saveSettings); saveSettingsOrWarn also tells the
    user. The only other warning is a templates folder that cannot be created.

    Thread: message thread.
*/
class GlobalConfiguration : public juce::ApplicationProperties
{
public:
    GlobalConfiguration (const juce::String& defaultMidiInName, const juce::String& defaultMidiOutName);
    virtual ~GlobalConfiguration();

    /** Reads every key with its checks, then the colour assignments; nothing when no file can be read. */
    virtual void loadSettings();

    /** Writes every key and the colour assignments, and puts the settings file on disk. Fails when either
        file could not be written (both are tried); the message names each such file and why, one
        paragraph per file: "Unable to save <path>\n<reason>". Fails too when the settings file was written
        without some entries, which the next start would not read back as they stand (see the class), one
        paragraph per reason: "Unable to save <keys> in <path>\n<why>"; every other setting is then saved. */
    virtual juce::Result saveSettings();

    /** Whether the last saveSettings put the settings file on disk, though it may have left entries out of it (or
        failed to write the colour assignments). */
    bool didLastSaveWriteSettingsFile() const { return settingsFileWritten; }

    /** Whether saveSettingsOrWarn has shown this failure already, with no successful save since. */
    bool wasShownAlready (const juce::Result& failure) const
    {
        return failure.failed() && failure.getErrorMessage() == lastReportedSaveFailure;
    }

    /** saveSettings(), and when it fails one warning through the prompt service's async call, titled
        "ZR4-Edit", with the failure's message. The same failure again is not shown again until a save has
        succeeded, so a full disk or a read-only folder warns once however often the settings are saved.
        The application calls this wherever it saves the settings. */
    juce::Result saveSettingsOrWarn();

    void loadColorAssignments();

    /** Writes "color-assignments.dat"; fails with "Unable to save <path>\n<reason>". */
    juce::Result saveColorAssignments();

    /** The folders below, each first replaced by the documents folder when it names nothing on disk. */
    void getMruDirectory (juce::String& folder);
    void getImportDirectory (juce::String& folder);
    void getTemplatesDirectory (juce::String& folder);

    /** Creates the templates folder when missing; a failure is shown and the setting kept. The program reads its
        settings twice as it starts: a folder already said to fail is not said again until it has been made. */
    void checkTemplatesFolder();

    /** "color-assignments.dat" in the settings file's folder. */
    juce::File colorAssignmentsFile();

    /** Empty unless loading found a settings file it could not read: then the file, why, that the defaults are
        in use and where the old file is kept, in words for the user. */
    const juce::String& getUnreadFileNotice() const { return unreadFileNotice; }

    //==============================================================================
    juce::String mruDirectory, mruDirImport, mruSysexInfo;
    juce::String mainWindowState, vyrchangeWindowState;
    juce::String snapshotsDir, effectDefsDir, blocksDefsDir, templatesDir;
    juce::String midiIn, midiOut;
    int mouseScrolling = 1;
    int knobTracking = 1;
    int language = 1;
    bool promptManagerLoad = true;
    bool promptManagerWaitTime = true;
    bool promptManagerResync = true;
    bool showTooltips = true;
    bool checkForUpdate = true;
    bool allowMoreThanOne = false;
    bool searchNumberAndName = true;
    bool browserRecurseDirectories = true;
    bool browserPresetClearList = true;
    double browserSplitterPreset = 0.0;
    bool checkAutoPauseOnResync = true;
    int irProcessingMode = 1;
    int irOutputFormat = 2;

    /** Run-time values without a key: the unit's 1-based MIDI channel and its configuration value. */
    std::uint16_t midiChannel = 1;
    std::uint16_t unitConfigValue = 0;

    ColorAssignmentTable colorAssignments{ 1 };

protected:
    //==============================================================================
    /** Reads or writes one key at a time, so that loading and saving walk one list of keys. */
    class KeyExchange
    {
    public:
        /** Each key read or written is noted in programKeys. */
        KeyExchange (juce::PropertiesFile& file, bool loading, juce::StringArray& programKeys);

        bool isLoading() const { return loading; }

        void note (const char* key);

        /** Strings keep their current value when the key is absent. */
        void text (const char* key, juce::String& value);

        /** Numbers and flags fall back to their literal default when absent or not accepted. */
        void number (const char* key, int& value, int fallback, std::initializer_list<int> accepted = {});
        void flag (const char* key, bool& value, bool fallback);
        void real (const char* key, double& value, double fallback);

        juce::PropertiesFile& file;

    private:
        bool loading;
        juce::StringArray& programKeys;
    };

    /** The properties file to read, or nullptr when none can be read. */
    juce::PropertiesFile* openFileForLoading();

    /** The user's properties file, opened on first use once the XML guard has passed its text (a refused
        file is moved aside first); nullptr only when a refused file could not be moved. Use this, never
        getUserSettings(), which would let JUCE parse the file unchecked. */
    juce::PropertiesFile* settingsFile();

    /** The keys the program reads and writes itself; any other key in the file was added by hand. */
    juce::StringArray programKeys;

private:
    juce::Result writeSettingsFile (juce::PropertiesFile& file);

    void exchangeKeys (KeyExchange& keys);
    void exchangeMidiName (KeyExchange& keys, const char* key, juce::String& value, const juce::String& fallback);

    juce::String defaultMidiIn, defaultMidiOut;
    bool settingsFileChecked = false, settingsFileRefused = false, settingsFileWritten = false;
    juce::String lastReportedSaveFailure;
    juce::String templatesFolderReported;
    juce::String unreadFileNotice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalConfiguration)
};

/**
    Replaces an empty path, or one that names nothing on disk, by the user's documents folder;
    a path naming a file or a folder stays.
*/
void ensureExistingFolder (juce::String& path);
} // namespace zr4
