#include "panels/Zr4ContentComponent.h"

#include "engine/PresetManager.h"
#include "library/BankManagerListContent.h"
#include "library/BrowserChooserDlg.h"
#include "library/VyrChangeWindow.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "model/Zr4ImageDepot.h"
#include "panels/BlockLibNameDialog.h"
#include "panels/ControlUnitContent.h"
#include "panels/EffectEditorContent.h"
#include "panels/GridUnitContent.h"
#include "panels/ModifierDlgContent.h"
#include "panels/PausedCommContent.h"
#include "panels/SequencerContent.h"
#include "panels/ShellPort.h"
#include "panels/TunerContent.h"
#include "panels/Zr4MenuBarModel.h"
#include "preferences/PreferencesDialogContent.h"
#include "skin/QavLookAndFeel.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/PresetListContent.h"
#include "widgets/QAVProgressBar.h"
#include "widgets/Zr4ControlManager.h"

namespace zr4
{
Zr4ContentComponent::Zr4ContentComponent (ShellPort* mainWindow, const ShellServices& shellServices)
    : window (mainWindow)
    , services (shellServices)
    , focusReturn (*this, [this] { return static_cast<juce::Component*> (grid.get()); })
{
    setOpaque (true);
    setSize (designWidth, designHeight);
    readBubbleSkin();
    createPanels();
}

Zr4ContentComponent::~Zr4ContentComponent()
{
    // The panels go below member by member; a part that goes with the focus hands it to its parent, and that
    // panel's focus callbacks then run with its members half gone. Nothing here keeps the focus as they go.
    giveAwayKeyboardFocus();

    for (auto* overlay : overlayDialogs())
        if (overlay != nullptr)
            overlay->removeComponentListener (this);

    if (services.presets != nullptr)
    {
        services.presets->progressBar = nullptr;
        services.presets->busyCursor = nullptr;
        services.presets->removeChangeListener (grid.get());
        if (services.commandTarget != nullptr)
            services.presets->removeChangeListener (services.commandTarget);
        if (presetManager != nullptr)
            services.presets->removeChangeListener (presetManager.get());
        services.presets->removeChangeListener (modifierDialog.get());
    }

    if (window != nullptr)
    {
        window->removeChangeListener (grid.get());
        if (presetManager != nullptr)
            window->removeChangeListener (presetManager.get());
        window->removeChangeListener (modifierDialog.get());
        window->removeChangeListener (sequencer.get());
    }

    // Reverse order of creation: the progress bar first, the control unit last.
    progressBar.reset();
    presetList.reset();
    modifierDialog.reset();
    exchangeWindow.reset();
    sequencer.reset();
    pausedOverlay.reset();
    diskBrowser.reset();
    presetManager.reset();
    blockLibNameDialog.reset();
    tuner.reset();
    preferences.reset();
    effectEditor.reset();
    grid.reset();
    controlUnit.reset();
}

//==============================================================================
void Zr4ContentComponent::readBubbleSkin()
{
    auto* root = services.skin != nullptr ? services.skin->getSkinRoot() : nullptr;
    auto* section = skin::findChild (root, "PauseModeBubbleMsgSkin");
    if (section == nullptr)
        return;

    // Inside a present section a missing size, time or colour reads as 0, like every other skin reader.
    bubbleStyle.fontSize = (float) skin::real (*section, "fontSize");
    bubbleStyle.font = skin::font (services.skin, section->getStringAttribute ("font"), bubbleStyle.fontSize);
    if (skin::integer (*section, "fontBold") != 0)
        bubbleStyle.font.setBold (true);

    bubbleStyle.textColour = skin::colour (*section, "fontColor");
    bubbleStyle.backgroundColour = skin::colour (*section, "backgroundColor");
    bubbleStyle.popTimeMs = skin::integer (*section, "bubblePopTime");
}

void Zr4ContentComponent::createPanels()
{
    addChildComponent (bubble);

    controlUnit = std::make_unique<ControlUnitContent> (window, services);
    addAndMakeVisible (*controlUnit);
    grid = std::make_unique<GridUnitContent> (
        services.skin,
        GridUnitContent::Services{ services.presets, services.effects, services.blockLibrary, services.images,
                                   services.midi, services.texts, services.controls, services.settings });
    addAndMakeVisible (*grid);
    effectEditor = std::make_unique<EffectEditorContent> (window, services);
    addAndMakeVisible (*effectEditor);
    preferences = std::make_unique<PreferencesDialogContent> (window, services);
    addChildComponent (*preferences);
    tuner = std::make_unique<TunerContent> (services.skin, services.midi);
    addChildComponent (*tuner);
    blockLibNameDialog = std::make_unique<BlockLibNameDialog> (services.skin);
    addChildComponent (*blockLibNameDialog);
    presetManager = std::make_unique<BankManagerListContent> (window, services);
    presetManager->setTopLeftPosition (presetManager->getSkin().positionX, presetManager->getSkin().positionY);
    addChildComponent (*presetManager);
    diskBrowser = std::make_unique<BrowserChooserDlg> (window, services);
    addChildComponent (*diskBrowser);
    pausedOverlay = std::make_unique<PausedCommContent> (services.skin, services.texts);
    pausedOverlay->setCommandManager (services.commands);
    addChildComponent (*pausedOverlay);
    sequencer = std::make_unique<SequencerContent> (window, services);
    addChildComponent (*sequencer);
    exchangeWindow = std::make_unique<VyrChangeWindow> (
        VyrChangeDlg::Services{ services.skin, services.settings, services.controls, services.presets });
    modifierDialog = std::make_unique<ModifierDlgContent> (window, services);
    modifierDialog->setTopLeftPosition (0, 0);
    addChildComponent (*modifierDialog);
    presetList = std::make_unique<PresetListContent> (
        PresetListContent::Services{ services.skin, services.controls, services.settings });
    addChildComponent (*presetList);

    progressBar = std::make_unique<QAVProgressBar>();
    progressBar->setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0x22909090));
    progressBar->setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff222222));
    setProgressBarBounds ({ (int) (designWidth * 0.125), 623, (int) (designWidth * 0.75), 20 });
    addChildComponent (*progressBar);
    if (services.presets != nullptr)
    {
        services.presets->progressBar = progressBar.get();
        services.presets->busyCursor = &QavLookAndFeel::defaultBusyCursor();
    }

    // The paused overlay covers every panel, the progress bar stays above it.
    pausedOverlay->toFront (false);
    progressBar->toFront (false);

    for (auto* overlay : overlayDialogs())
    {
        focusReturn.watch (*overlay);
        overlay->addComponentListener (this);
    }
    focusReturn.watch (*pausedOverlay);

    wireListeners();
}

void Zr4ContentComponent::wireListeners()
{
    // The grid's events: what the effect editor shows, and the control unit's Block menu.
    grid->addChangeListener (controlUnit.get());
    grid->addChangeListener (effectEditor.get());

    // The grid deselects when the preset manager opens.
    presetManager->addChangeListener (grid.get());

    // The effect editor hears the dialogs whose results it follows, once they broadcast them.
    for (auto* dialog : std::initializer_list<juce::Component*>{ modifierDialog.get(), preferences.get(), tuner.get(),
                                                                 blockLibNameDialog.get(), sequencer.get() })
        if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (dialog))
            broadcaster->addChangeListener (effectEditor.get());

    // Pause toggles.
    if (window != nullptr)
    {
        window->addChangeListener (controlUnit.get());
        window->addChangeListener (grid.get());
        window->addChangeListener (effectEditor.get());
        window->addChangeListener (preferences.get());
        window->addChangeListener (modifierDialog.get());
        window->addChangeListener (sequencer.get());
    }

    // Completion codes, in the order the panels are to hear them: control unit, grid, effect editor, modifier
    // dialog, preset manager, preferences, then the command target. Panels that do not listen yet are added
    // here by their issues, ahead of the command target.
    if (services.presets != nullptr)
    {
        services.presets->addChangeListener (controlUnit.get());
        services.presets->addChangeListener (grid.get());
        services.presets->addChangeListener (effectEditor.get());
        services.presets->addChangeListener (modifierDialog.get());
    }
    if (services.presets != nullptr && presetManager != nullptr)
        services.presets->addChangeListener (presetManager.get());
    if (services.presets != nullptr)
        services.presets->addChangeListener (preferences.get());
    if (services.presets != nullptr && services.commandTarget != nullptr)
        services.presets->addChangeListener (services.commandTarget);

    // The command target reopens the manager when it asks for it; the manager follows the pause toggles.
    if (presetManager != nullptr && services.commandTarget != nullptr)
        presetManager->addChangeListener (services.commandTarget);
    if (window != nullptr && presetManager != nullptr)
        window->addChangeListener (presetManager.get());

    // The manager takes the scan dialog's results for its browser pane.
    if (diskBrowser != nullptr && presetManager != nullptr)
        diskBrowser->addChangeListener (presetManager.get());
}

//==============================================================================
std::array<juce::Component*, 8> Zr4ContentComponent::overlayDialogs() const
{
    return { presetList.get(),         modifierDialog.get(), preferences.get(), tuner.get(),
             blockLibNameDialog.get(), presetManager.get(),  sequencer.get(),   diskBrowser.get() };
}

void Zr4ContentComponent::componentVisibilityChanged (juce::Component&)
{
    // The menus take the command states as they are built, and an overlay gates most commands. Many ways open and
    // close an overlay without the unit being asked anything (a key, a click outside, Escape, another overlay taking
    // its place), so no completion code would bring the menus up to date: a menu built while the preset list stood
    // kept its commands off after the list had gone.
    if (controlUnit != nullptr)
        controlUnit->getMenuBarModel().refreshMenus();
}

juce::Component* Zr4ContentComponent::getVisibleDialog() const
{
    for (auto* dialog : overlayDialogs())
        if (dialog != nullptr && dialog->isVisible())
            return dialog;

    return nullptr;
}

void Zr4ContentComponent::closeVisibleDialogs()
{
    if (presetList != nullptr && presetList->isVisible())
        presetList->closeList();

    if (modifierDialog != nullptr && modifierDialog->isVisible())
        modifierDialog->close();

    auto hideAndUnfocus = [] (juce::Component& c)
    {
        c.setVisible (false);
        c.setWantsKeyboardFocus (false);
    };

    if (preferences != nullptr && preferences->isVisible())
        hideAndUnfocus (*preferences);

    if (tuner != nullptr && tuner->isVisible())
        tuner->closeTuner();

    if (blockLibNameDialog != nullptr && blockLibNameDialog->isVisible())
        blockLibNameDialog->cancel();

    if (presetManager != nullptr && presetManager->isVisible())
        presetManager->closeManager();

    if (sequencer != nullptr && sequencer->isVisible())
        sequencer->close();

    if (diskBrowser != nullptr && diskBrowser->isVisible())
    {
        diskBrowser->setWantsKeyboardFocus (false);
        diskBrowser->finish (BrowserChooserDlg::resultClosed);
    }

    if (exchangeWindow != nullptr && exchangeWindow->isVisible())
        exchangeWindow->closeButtonPressed();
}

void Zr4ContentComponent::showBubbleMessage (const juce::String& text, int timeMs)
{
    const int time = timeMs < 0 ? bubbleStyle.popTimeMs : timeMs;

    juce::AttributedString message;
    message.setJustification (juce::Justification::centred);
    message.setWordWrap (juce::AttributedString::byWord);
    message.append (text, bubbleStyle.font.withHeight (bubbleStyle.fontSize * (float) scale), bubbleStyle.textColour);

    bubble.setAlwaysOnTop (true);
    bubble.setColour (juce::BubbleComponent::backgroundColourId, bubbleStyle.backgroundColour);
    bubble.showAt ({ getX() + getWidth() / 2, 0, 1, 1 }, message, time, true, false);
}

void Zr4ContentComponent::showPauseRefusedBubble()
{
    juce::String text ("Communications can only be paused from the ZR4-Edit home screen.");
    if (services.texts != nullptr)
        services.texts->getText (PROMPT_PAUSE_COMM_WARN_MODE_DLG, text);

    showBubbleMessage (text, -1);
}

void Zr4ContentComponent::setProgressBarBounds (const juce::Rectangle<int>& designArea)
{
    progressBarDesign = designArea;
    if (progressBar != nullptr)
        progressBar->setBounds (
            juce::roundToInt (designArea.getX() * scale), juce::roundToInt (designArea.getY() * scale),
            juce::roundToInt (designArea.getWidth() * scale), juce::roundToInt (designArea.getHeight() * scale));
}

//==============================================================================
void Zr4ContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff262626));
}

std::unique_ptr<juce::ComponentTraverser> Zr4ContentComponent::createKeyboardFocusTraverser()
{
    return focusReturn.createTraverser();
}

void Zr4ContentComponent::resized()
{
    scale = getWidth() > 0 ? (double) getWidth() / designWidth : 1.0;
    if (services.lookAndFeel != nullptr)
        services.lookAndFeel->scaleFactor = scale;

    QAVResizableComponent* const panels[] = {
        controlUnit.get(),    grid.get(),          effectEditor.get(), presetList.get(),
        modifierDialog.get(), preferences.get(),   tuner.get(),        blockLibNameDialog.get(),
        presetManager.get(),  pausedOverlay.get(), sequencer.get(),    diskBrowser.get()
    };

    for (auto* panel : panels)
    {
        if (panel == nullptr)
            continue;

        panel->scaleFactor = scale;
        panel->applyScale (true);
    }

    setProgressBarBounds (progressBarDesign);
}
} // namespace zr4
