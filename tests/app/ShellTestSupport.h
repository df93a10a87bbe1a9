#pragma once

#include "app/DefinitionsCacheSeed.h"
#include "app/MainAppWindow.h"
#include "app/Zr4CommandTarget.h"
#include "engine/PresetManager.h"
#include "link/MillisecondClock.h"
#include "link/SysExFrame.h"
#include "link/UnitSettingsTarget.h"
#include "link/Z5MidiProcessing.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/LayoutNameTables.h"
#include "model/ScriptedPromptService.h"
#include "model/SnapshotList.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "model/Zr4ImageDepot.h"
#include "panels/Zr4ContentComponent.h"
#include "skin/BuiltInSkin.h"
#include "skin/QavLookAndFeel.h"
#include "skin/SkinManager.h"
#include "support/RecordingOpener.h"
#include "support/SenderTestSupport.h"
#include "support/UnitRig.h"
#include "support/WaitUntil.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/Zr4ControlManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zr4::test
{
//==============================================================================
/**
    The shell as the program runs it, over objects of the test's own: the virtual unit in-process (no latency,
    no tempo beats), the real transport and request engine, settings and texts in a redirected folder, the
    shipped skin and look-and-feel, a control manager and image depot, a command manager with the command target,
    and the main window with its content. The clock is the test's; prompts are scripted. The window's timer is
    stopped: tick() is one tick, after which it waits for the unit to answer what the engine sent. Closing asks
    quitRequests instead of the application.
*/
class ShellTest : public ::testing::Test, protected EngineRig
{
protected:
    ShellTest() { build (5); }

    /** With pages: the shipped page layouts, so the effect editor builds its pages as the program does. */
    explicit ShellTest (bool withEditorPages)
        : withPages (withEditorPages)
    {
        build (5);
    }
    ~ShellTest() override { tearDown(); }

    void build (int model, int firmwareMajor = VirtualUnitEngine::defaultFirmwareMajor,
                int firmwareMinor = VirtualUnitEngine::defaultFirmwareMinor)
    {
        tearDown();
        codes.clear();
        lastCode = 0;
        DefinitionsCacheSeed::sharedFile (model); // made before this test's unit exists
        activeModelByte = (std::uint8_t) model;

        auto options = quickOptions (model);
        options.firmwareMajor = firmwareMajor;
        options.firmwareMinor = firmwareMinor;
        create (options, &unitSettings, deviceLayer, acceptedDevices);

        settings = std::make_unique<Zr4GlobalConfiguration>();
        if (seedDefinitions)
            DefinitionsCacheSeed::seed (juce::File (settings->effectDefsDir), model);
        texts = std::make_unique<LanguageStore>();
        texts->textKeys = textKeys;
        texts->defaultTexts = defaultTexts;

        if (! skin.isSkinLoaded())
        {
            ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
            lookAndFeel.loadSkin (&skin);
        }

        controls = std::make_unique<Zr4ControlManager>();
        controls->load (&skin);
        images = std::make_unique<Zr4ImageDepot>();
        library = std::make_unique<Zr4BlockLibraryManager> (settings.get());

        if (withPages)
            loadPageLayouts();

        ShellServices services;
        services.midi = midi.get();
        services.presets = presets.get();
        services.effects = effects.get();
        services.settings = settings.get();
        services.texts = texts.get();
        services.layouts = &layouts;
        services.snapshots = &snapshots;
        services.images = images.get();
        services.blockLibrary = library.get();
        services.controls = controls.get();
        services.skin = &skin;
        services.lookAndFeel = &lookAndFeel;
        services.commands = &commands;
        target = std::make_unique<Zr4CommandTarget> (services);
        services.commandTarget = target.get();
        commands.setFirstCommandTarget (target.get());

        window = std::make_unique<MainAppWindow> (services);
        window->stopTimer();
        window->onQuitRequested = [this]
        {
            ++quitRequests;
            if (window->canQuit())
                ++quitsAccepted;
        };
        content = window->getContent();
        presets->addChangeListener (&codeListener);
    }

    void tearDown()
    {
        window.reset();
        commands.setFirstCommandTarget (nullptr);
        commands.clearCommands();
        target.reset();
        stop();
        texts.reset();
        library.reset();
        settings.reset();
        images.reset();
        controls.reset();
    }

    /** The shipped page layouts, from the skin archive the program carries. */
    void loadPageLayouts()
    {
        if (layouts.getNumEffectLayouts() == 0)
        {
            auto archive = BuiltInSkin::openArchive();
            ASSERT_NE (archive, nullptr);
            const auto* entry = archive->getEntry ("__block_layout.xml");
            ASSERT_NE (entry, nullptr);
            std::unique_ptr<juce::InputStream> stream (archive->createStreamForEntry (*entry));
            auto document = juce::parseXML (stream->readEntireStreamAsString());
            ASSERT_NE (document, nullptr);
            addLayoutNameTables (layouts);
            layouts.loadLayouts (*document);
        }
    }

    //==============================================================================
    /** One tick of the main window, then a wait for the unit to answer the engine's request in flight. */
    void tick()
    {
        window->timerCallback();
        ASSERT_TRUE (waitForAnswer()) << "the unit never answered";
    }

    /** Runs the ticks of the engine's upload sender (a paste's or a dump's messages) until it has sent all: its own
        timer needs a message loop. */
    void driveUploadSender() { driveUntilSent (presets->getMultiSender()); }

    /** Ticks until code 1 has been broadcast, letting every message of that function code go unanswered: once
        the unit has it, the clock is moved past its time-out. */
    void tickTimingOut (int functionCode)
    {
        int timedOut = 0;
        const auto tickLettingItTimeOut = [&]
        {
            window->timerCallback();
            auto* request = presets->getOutstandingRequest();
            if (request != nullptr && request->getState() == 0 && request->getFunctionCode() == functionCode)
            {
                ASSERT_TRUE (waitUntil ([&] { return receivedCount (functionCode) > timedOut; }));
                ++timedOut;
                clock.advance (SysExRequest::defaultTimeoutMs + 1);
            }
            ASSERT_TRUE (waitForAnswer());
        };
        ASSERT_TRUE (test::tickUntil (
            tickLettingItTimeOut, [this] { return codes.contains (1); }, 1000));
    }

    bool tickUntil (const std::function<bool()>& condition, int maxTicks = 3000)
    {
        return test::tickUntil ([this] { tick(); }, condition, maxTicks);
    }

    /** Ticks until what the unit sends on its own has arrived and been handed on: the MIDI thread takes it in
        its own time, so this lets it run between ticks where tickUntil could run out of ticks first. */
    bool tickUntilArrived (const std::function<bool()>& condition)
    {
        return test::tickUntil ([this] { tick(); }, condition, 5000, BetweenTicks::otherThreadsRun);
    }

    /** The program's start: the lists arrive on the transport's 2000 ms timer, the ports open by name, the link
        comes up and "Initialization" ends. */
    void connect()
    {
        openPorts();
        ASSERT_TRUE (tickUntil ([this] { return window->isLinkUp(); }));
        ASSERT_TRUE (tickUntil ([this] { return lastCode == 11; }));
        tick(); // the last request's answers settle
    }

    /** No request runs and no completion code waits: a code's broadcast may still start a request. */
    bool isIdle() const
    {
        if (presets->isNotificationPending())
            return false;

        for (auto* machine : presets->getPollList())
            if (machine->running != 0)
                return false;

        return true;
    }

    /** Every completion code the engine broadcast, in order. */
    struct Codes final : public juce::ChangeListener
    {
        explicit Codes (ShellTest& t)
            : owner (t)
        {
        }

        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            owner.lastCode = owner.presets->getNotification();
            owner.codes.add (owner.lastCode);
        }

        ShellTest& owner;
    };

    /** Until the transport's 2000 ms timer has filled the lists, then until the ports are open. */
    void openPorts()
    {
        tick();
        clock.advance (MidiProcessing::deviceListIntervalMs);
        midi->timerCallback();
        clock.advance (MainAppWindow::reopenIntervalMs + 1);
    }

    /** Where the engine leaves the unit's MIDI channel and configuration value: this test's settings. */
    struct UnitSettings final : public UnitSettingsTarget
    {
        explicit UnitSettings (ShellTest& t)
            : owner (t)
        {
        }

        void setUnitMidiChannel (std::uint16_t channel) override
        {
            if (owner.settings != nullptr)
                owner.settings->midiChannel = channel;
        }

        void setUnitConfigValue (std::uint16_t value) override
        {
            if (owner.settings != nullptr)
                owner.settings->unitConfigValue = value;
        }

        ShellTest& owner;
    };

    //==============================================================================
    const DeviceVersionRecord* acceptedDevices = bothEditions;

    TemporaryStorage storage;
    ManualClock clock{ 100000 };
    ScopedActiveModelByte restoreModel{ activeModelByte.load() };
    ScriptedPromptService prompts;
    PromptService::ScopedOverride usePrompts{ prompts };
    RecordingOpener opener; // nothing a command opens starts on the test machine

    SkinManager skin;
    QavLookAndFeel lookAndFeel;
    juce::ApplicationCommandManager commands;
    Zr4EffectLayoutManager layouts;
    SnapshotList snapshots;
    bool withPages = false;

    /** The devices the transport lists and opens; null: the virtual devices alone. Set before build(). */
    MidiDeviceLayer* deviceLayer = nullptr;
    UnitSettings unitSettings{ *this };

    std::unique_ptr<Zr4GlobalConfiguration> settings;
    std::unique_ptr<LanguageStore> texts;
    std::unique_ptr<Zr4ControlManager> controls;
    std::unique_ptr<Zr4ImageDepot> images;
    std::unique_ptr<Zr4BlockLibraryManager> library;
    std::unique_ptr<Zr4CommandTarget> target;
    std::unique_ptr<MainAppWindow> window;
    Zr4ContentComponent* content = nullptr;

    /** The editor finds the unit's definitions in its cache, as on any start after the first; a test that wants
        them read from the unit clears this before build(). */
    bool seedDefinitions = true;

    int quitRequests = 0, quitsAccepted = 0;
    int lastCode = 0;
    juce::Array<int> codes;
    Codes codeListener{ *this };
};
} // namespace zr4::test
