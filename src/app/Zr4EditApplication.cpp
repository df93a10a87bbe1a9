#include "app/Zr4EditApplication.h"

#include "app/BlockMenus.h"
#include "app/MainAppWindow.h"
#include "app/QAVInterprocessConnection.h"
#include "app/SingleInstanceChannel.h"
#include "app/Zr4CommandTarget.h"
#include "base/AtomicFileWrite.h"
#include "base/XmlTextGuard.h"
#include "engine/PresetManager.h"
#include "link/ProtocolTables.h"
#include "link/Z5MidiProcessing.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/LayoutNameTables.h"
#include "model/PromptService.h"
#include "model/SnapshotList.h"
#include "model/StorageFolders.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "model/Zr4ImageDepot.h"
#include "panels/GridUnitContent.h"
#include "panels/Zr4ContentComponent.h"
#include "platform/virtualunit/VirtualUnit.h"
#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "widgets/Zr4ControlManager.h"

#include <cstdlib>
#include <iostream>

namespace zr4
{
namespace
{
// The program's own units, and the block-library files it also accepts.
const DeviceVersionRecord ownDevices[] = { { modelZr4, 5, 0 }, { modelZr4MkII, 5, 0 }, { (std::uint32_t) -1, 0, 0 } };
const DeviceVersionRecord furtherDevices[] = {
    { modelZr2, 18, 4 }, { modelZr3, 18, 4 }, { modelZr3Xl, 18, 4 }, { modelZr8, 1, 0 }, { (std::uint32_t) -1, 0, 0 }
};

constexpr int tooltipDelayMs = 1250;

juce::MemoryBlock readMember (juce::ZipFile& archive, const char* name)
{
    juce::MemoryBlock data;
    const int index = archive.getIndexOfFileName (name);
    if (index >= 0)
        if (std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (index)); stream != nullptr)
            stream->readIntoMemoryBlock (data);

    return data;
}
} // namespace

Zr4EditApplication::Zr4EditApplication()
{
    openArchive = [] { return BuiltInSkin::openArchive(); };
    quitStep = [] { juce::JUCEApplicationBase::quit(); };

    skin = std::make_unique<SkinManager>();
    createSingletons();
}

Zr4EditApplication::~Zr4EditApplication()
{
    mainWindow.reset();
    deleteSingletons();
    juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
    skin.reset();
    blockLayout.reset();
    tooltipWindow.reset();
}

Zr4EditApplication* Zr4EditApplication::getApp()
{
    return dynamic_cast<Zr4EditApplication*> (juce::JUCEApplicationBase::getInstance());
}

//==============================================================================
void Zr4EditApplication::createSingletons()
{
    // The order the destructor deletes them in as well: the transport first, letting go of its requests.
    services.midi = Z5MidiProcessing::getInstance();
    services.images = Zr4ImageDepot::getInstance();
    services.settings = Zr4GlobalConfiguration::getInstance();
    services.presets = PresetManager::getInstance();
    services.effects = Zr4EffectManager::getInstance();
    services.layouts = Zr4EffectLayoutManager::getInstance();
    services.blockLibrary = Zr4BlockLibraryManager::getInstance();
    services.texts = LanguageStore::getInstance();
    QAVInterprocessConnection::getInstance(); // made and kept, never connected
    services.commandTarget = Zr4CommandTarget::getInstance();
    services.controls = Zr4ControlManager::getInstance();
    services.snapshots = SnapshotList::getInstance();
    services.skin = skin.get();
    services.lookAndFeel = &lookAndFeel;
    services.commands = &commandManager;

    if (services.texts != nullptr)
    {
        services.texts->textKeys = textKeys;
        services.texts->defaultTexts = defaultTexts;
    }

    if (services.effects != nullptr)
        services.effects->loadControllerNames();

    if (services.blockLibrary != nullptr)
    {
        services.blockLibrary->addAcceptedVersions (ownDevices);
        services.blockLibrary->addAcceptedVersions (furtherDevices);
    }

    if (services.presets != nullptr)
        services.presets->addAcceptedDevices (ownDevices);

    if (auto* target = Zr4CommandTarget::of (services))
    {
        target->setServices (services);
        commandManager.setFirstCommandTarget (target);
    }
}

void Zr4EditApplication::deleteSingletons()
{
    commandManager.setFirstCommandTarget (nullptr);
    services = {};

    Z5MidiProcessing::deleteInstance();
    Zr4ImageDepot::deleteInstance();
    Zr4GlobalConfiguration::deleteInstance();
    PresetManager::deleteInstance();
    Zr4EffectManager::deleteInstance();
    Zr4EffectLayoutManager::deleteInstance();
    Zr4BlockLibraryManager::deleteInstance();
    LanguageStore::deleteInstance();
    QAVInterprocessConnection::deleteInstance();
    Zr4CommandTarget::deleteInstance();
    Zr4ControlManager::deleteInstance();
    SnapshotList::deleteInstance();
}

//==============================================================================
bool Zr4EditApplication::moreThanOneInstanceAllowed()
{
    // A start without a display ends in initialise: it must take no instance lock, tell no running editor and
    // read no settings (reading may set a damaged file aside) on its way there.
    if (! hasDisplay())
        return true;

    if (services.settings == nullptr)
        return false;

    services.settings->loadSettings();
    if (services.settings->allowMoreThanOne)
        return true;

    // JUCE keeps a second start from running but, on this platform, never tells the running one: the second
    // start tells it through the channel before JUCE ends it.
    SingleInstanceChannel::notifyRunningInstance (getApplicationName());
    return false;
}

void Zr4EditApplication::initialise (const juce::String&)
{
    // Every window needs a display, the main window already to centre itself. Without one the start ends here,
    // said where it was started, before the settings are read (or set aside) or anything is made for the window.
    if (! hasDisplay())
    {
        std::cerr << describeMissingDisplay (std::getenv ("DISPLAY")) << std::endl;
        setApplicationReturnValue (1);

        if (quitStep)
            quitStep();

        return;
    }

    initialised = true;
    settingsSavedAtQuit = false;
    quitWaitsForWarning = false;
    auto archive = openArchive ? openArchive() : nullptr;
    if (archive == nullptr || ! loadApplicationResources (*archive) || ! loadBlockLayout (*archive))
    {
        if (archive == nullptr)
            showStartupAlert ("Unable to load application resources.");

        systemRequestedQuit();
        return;
    }

    lookAndFeel.loadSkin (skin.get());
    juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);
    if (services.controls != nullptr)
        services.controls->load (skin.get());

    if (auto* settings = services.settings)
    {
        settings->loadSettings();
        if (services.texts != nullptr)
            services.texts->setLanguage (settings->language);
        if (settings->showTooltips)
            setTooltipsEnabled (true);
        if (services.midi != nullptr)
            services.midi->setResyncWindow ((std::uint32_t) juce::jmax (0, settings->resyncTimeoutWindow));
    }

    // Listened to as soon as the settings say this editor stays alone, not once its window is up: a second start
    // meanwhile, refused by the lock this one holds, waits only so long for someone to tell.
    if (! getApplicationName().isEmpty() && services.settings != nullptr && ! services.settings->allowMoreThanOne)
        instanceChannel = std::make_unique<SingleInstanceChannel> (getApplicationName(),
                                                                   []
                                                                   {
                                                                       if (auto* app = getApp())
                                                                           app->anotherInstanceStarted ({});
                                                                   });

    removeStaleTemporaries();

    if (services.blockLibrary != nullptr)
        services.blockLibrary->createLibraryFolder();

    if (services.layouts != nullptr && blockLayout != nullptr)
    {
        addLayoutNameTables (*services.layouts);
        services.layouts->loadLayouts (*blockLayout);
    }

    if (createsVirtualUnit)
        virtualUnit = VirtualUnit::createUnlessUnitListed (MidiDeviceLayer::getJuceDevices(), virtualUnitOptions());

    mainWindow = std::make_unique<MainAppWindow> (services);
    showUnreadFileNotices();
}

bool Zr4EditApplication::hasDisplay()
{
    // JUCE opens the display with the desktop and, when it cannot, finds no monitor on it.
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

juce::String Zr4EditApplication::describeMissingDisplay (const char* displayVariable)
{
    // JUCE, as every X program, goes to the first local display when DISPLAY says nothing.
    const juce::String named (displayVariable != nullptr ? displayVariable : "");
    const auto tried = named.isEmpty() ? juce::String (":0.0") : named;
    const auto why = displayVariable == nullptr ? juce::String ("DISPLAY is not set")
                     : named.isEmpty()          ? juce::String ("DISPLAY is empty")
                                                : "DISPLAY names it";

    return "ZR4-Edit needs an X display and could not open \"" + tried + "\" (" + why + ").";
}

VirtualUnitOptions Zr4EditApplication::virtualUnitOptions()
{
    VirtualUnitOptions options;
    options.memoryFile = StorageFolders::current().applicationDataFolder().getChildFile ("virtual-unit.dat");

    // The unit stores on its own thread, in the middle of answering the program: the warning is posted, never
    // shown there, and it does not wait for the user.
    options.onMemoryNotStored = [] (const juce::String& reason, const juce::File& file)
    {
        juce::MessageManager::callAsync (
            [reason, file]
            {
                PromptService::getInstance().showMessageAsync (
                    juce::MessageBoxIconType::WarningIcon, "ZR4-Edit",
                    "The simulated unit could not store its memory in\n" + file.getFullPathName() + "\n\n" + reason +
                        "\n\nIt goes on working from what it holds, but what it stores now is lost when ZR4-Edit "
                        "closes unless a later store succeeds.");
            });
    };

    return options;
}

void Zr4EditApplication::removeStaleTemporaries()
{
    // A write killed midway leaves its temporary file beside the data for good; after an hour no writer still
    // running (another editor's, say) can own it.
    const auto now = juce::Time::getCurrentTime();
    const auto roots = StorageFolders::current();
    zr4::removeStaleTemporaries (roots.applicationFolder(), now);
    zr4::removeStaleTemporaries (roots.applicationDataFolder(), now);

    auto* settings = services.settings;
    if (settings == nullptr)
        return;

    // Every other folder is one the user can point anywhere (the home folder, say), among other programs' files:
    // only ours go from there, and only from the folder itself, where the program writes.
    for (const auto* folder : { &settings->effectDefsDir, &settings->snapshotsDir, &settings->templatesDir,
                                &settings->autoUpdateFolder, &settings->mruDirectory })
        zr4::removeStaleTemporariesFromUserFolder (fileAtPath (*folder), now);

    // The library writes its new blocks into a folder per category, and only those levels are swept, wherever the
    // folder lies: even in the program's own documents folder it may be a link to another disk, and a walk through
    // every level of its target (/usr, say) would hold the window back for seconds and take files not ours.
    zr4::removeStaleTemporariesOfKind (fileAtPath (settings->blocksDefsDir), ".blk", now);
}

void Zr4EditApplication::showStartupAlert (const juce::String& message)
{
    PromptService::getInstance().showMessage (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit", message);
}

void Zr4EditApplication::showUnreadFileNotices()
{
    // Otherwise a file edited by hand and refused would leave the user with every preference back at its default,
    // or every text in English, and no reason. The editor goes on working, so the notice waits for no answer.
    juce::StringArray notices;

    if (services.settings != nullptr)
        notices.add (services.settings->getUnreadFileNotice());

    if (services.texts != nullptr)
        notices.add (services.texts->getUnreadFileNotice());

    notices.removeEmptyStrings();

    if (! notices.isEmpty())
        PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit",
                                                       notices.joinIntoString ("\n\n"));
}

bool Zr4EditApplication::loadApplicationResources (juce::ZipFile& archive)
{
    juce::String error;
    const auto xml = readMember (archive, "__components.xml");

    if (skin != nullptr)
    {
        auto result = skin->loadFromXmlText (xml, BuiltInSkin::engineVersion);
        if (result.wasOk())
            result = skin->loadArchive (archive);
        error = result.getErrorMessage();
        if (result.failed() && error.isEmpty())
            error = "failed";
    }

    if (error.isNotEmpty())
    {
        showStartupAlert ("Unable to load application resources.");
        return false;
    }

    return true;
}

juce::String Zr4EditApplication::checkBlockLayout (const juce::XmlElement* root)
{
    if (root == nullptr)
        return "Missing or unreadable layout file.";

    if (root->getStringAttribute ("name") != "ZR4-Edit")
        return "Invalid application name.";

    if (! root->hasAttribute ("version") || root->getIntAttribute ("version") != 1)
        return "Invalid application version.";

    for (auto* child : root->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("Device"))
            continue;

        const int model = child->getIntAttribute ("model");
        const int major = child->getIntAttribute ("majorVersion");
        const DeviceVersionRecord* row = nullptr;
        for (const auto& r : ownDevices)
            if (r.model != (std::uint32_t) -1 && (int) r.model == model)
                row = &r;

        if (row == nullptr)
            return "Invalid firmware model.";
        if (row->major != major)
            return "Invalid firmware version.";
    }

    return {};
}

bool Zr4EditApplication::loadBlockLayout (juce::ZipFile& archive)
{
    blockLayout = parseXmlText (readMember (archive, "__block_layout.xml"));

    const auto reason = checkBlockLayout (blockLayout.get());
    if (reason.isEmpty())
        return true;

    showStartupAlert ("There was an error while trying to load the effect layouts:\n" + reason);
    return false;
}

//==============================================================================
void Zr4EditApplication::shutdown()
{
    instanceChannel.reset();

    // Ctrl+C in a terminal ends the loop without asking the window: keep where it stood all the same.
    if (mainWindow != nullptr && services.settings != nullptr)
        services.settings->mainWindowState = mainWindow->getWindowStateAsString();

    mainWindow.reset();

    if (services.midi != nullptr)
        services.midi->closePorts();

    virtualUnit.reset();

    // A start refused because another editor runs never initialised: it must not write that editor's settings. A
    // quit the window agreed to has saved them already, where a failure could still be shown; the message loop has
    // stopped now, so a save that fails here (a quit that skipped the window) can only be said in the terminal.
    if (services.settings != nullptr && initialised && ! settingsSavedAtQuit)
        if (const auto failure = saveSettingsAtQuit(); failure.isNotEmpty())
            std::cerr << failure << std::endl;
}

void Zr4EditApplication::systemRequestedQuit()
{
    // The warning of a failed save is up: the quit follows once it is closed.
    if (quitWaitsForWarning)
        return;

    if (mainWindow != nullptr && ! mainWindow->canQuit())
        return;

    // Saved now, while the message loop runs: once it stops no window can be shown any more, and a save failing
    // unseen (a full disk) would lose the session's window place and folders without a word. The warning does not
    // wait in a loop of its own, since this may run in the window's tick; the program ends once it is closed.
    if (services.settings != nullptr && initialised)
    {
        settingsSavedAtQuit = true;

        if (const auto failure = saveSettingsAtQuit(); failure.isNotEmpty())
        {
            quitWaitsForWarning = true;
            PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit", failure,
                                                           "OK",
                                                           [this]
                                                           {
                                                               quitWaitsForWarning = false;
                                                               if (quitStep)
                                                                   quitStep();
                                                           });
            return;
        }
    }

    if (quitStep)
        quitStep();
}

juce::String Zr4EditApplication::saveSettingsAtQuit()
{
    const auto saved = services.settings->saveSettings();
    const bool written = services.settings->didLastSaveWriteSettingsFile();

    // Entries the file cannot hold are left out of every save alike: named once in the session, they are not named
    // again as the program closes. A save that wrote nothing is said again: what changed is lost now.
    if (saved.wasOk() || (written && services.settings->wasShownAlready (saved)))
        return {};

    return describeFailedQuitSave (saved, written);
}

juce::String Zr4EditApplication::describeFailedQuitSave (const juce::Result& saved, bool settingsFileWritten)
{
    if (settingsFileWritten)
        return "ZR4-Edit saved its settings as it closes, all but what follows.\n\n" + saved.getErrorMessage();

    return "ZR4-Edit could not save its settings as it closes: what changed in them since they were last saved "
           "(the window's place, the folders last used) is lost.\n\n" +
           saved.getErrorMessage();
}

void Zr4EditApplication::anotherInstanceStarted (const juce::String&)
{
    const juce::String message = "Another instance of " + getApplicationName() +
                                 " was trying to start.\nOnly one instance can execute at a time.";
    if (mainWindow != nullptr)
    {
        MessageRecord r;
        r.title = "ZR4-Edit";
        r.message = message;
        r.iconKind = 6;
        mainWindow->showMessage (r);
        return;
    }

    showStartupAlert (message);
}

void Zr4EditApplication::setTooltipsEnabled (bool enabled)
{
    if (! enabled)
        tooltipWindow.reset();
    else if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, tooltipDelayMs);
}

//==============================================================================
PresetListContent* Zr4EditApplication::getPresetChooser()
{
    if (mainWindow == nullptr || mainWindow->getContent() == nullptr)
        return nullptr;

    return mainWindow->getContent()->getPresetList();
}

BlockMenus Zr4EditApplication::getBlockMenus()
{
    BlockMenus menus;
    menus.commands = &commandManager;
    menus.unit = services.presets;
    menus.images = services.images;
    menus.library = services.blockLibrary;

    if (mainWindow != nullptr && mainWindow->getContent() != nullptr)
        if (auto* grid = mainWindow->getContent()->getGrid())
            menus.selectedBlock = grid->getSelectedEffectId();

    return menus;
}

void Zr4EditApplication::createInsertBlockMenu (juce::PopupMenu& menu)
{
    getBlockMenus().addInsertItems (menu);
}

std::unique_ptr<juce::PopupMenu> Zr4EditApplication::createBlockLibraryMenu()
{
    return getBlockMenus().createLibraryMenu();
}

bool Zr4EditApplication::invokeInsertBlock (std::uint16_t blockId)
{
    return services.commandTarget != nullptr && services.commandTarget->invokeInsertBlock (blockId);
}

void Zr4EditApplication::invokeLibraryInsert (std::uint16_t entryId)
{
    if (services.commandTarget != nullptr)
        services.commandTarget->invokeLibraryInsert (entryId);
}
} // namespace zr4
