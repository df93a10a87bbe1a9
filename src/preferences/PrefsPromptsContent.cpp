/*
 * Builds the Options page's check boxes from the skin and ties each one to a boolean member of the
 * global configuration through a member pointer. The constructor lists the boxes, then creates
 * those that the skin section names. loadValues fills in their texts and ticks from the settings,
 * and buttonClicked writes a tick back. The preset manager's notifications disable the boxes and
 * enable them again around long operations. Each step skips a box the skin did not create, and
 * each use of the text store, settings or preset manager is skipped while that service is null.
 */
#include "preferences/PrefsPromptsContent.h"

#include "engine/PresetManager.h"
#include "model/LanguageTexts.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/ShellPort.h"
#include "widgets/QAVCheckBox.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
PrefsPromptsContent::PrefsPromptsContent (ShellPort* mainWindow, const ShellServices& shellServices,
                                          const juce::String& name, PreferencesDialogContent* owner,
                                          const juce::Rectangle<int>& area, const juce::XmlElement& section)
    : PreferencesCategory (mainWindow, shellServices, name, owner, area)
{
    // By default the tooltip switch goes to the main window, and it does nothing when the page has
    // no window. It is a public member, so it can be replaced after construction.
    switchTooltips = [this] (bool on)
    {
        if (window != nullptr)
            window->setTooltipsEnabled (on);
    };

    // Each entry pairs a skin widget name with its text id, its English fallback and the
    // configuration member it switches. The box itself stays null until the skin section names it.
    boxes.push_back ({ "checkPromptQLLoad", PREFS_CHECK_MANAGER_LOAD,
                       "Warn about making backups before launching the ZR4 Preset Manager.",
                       &Zr4GlobalConfiguration::promptManagerLoad, nullptr });
    boxes.push_back ({ "checkPromptQLWaitTime", PREFS_CHECK_MANAGER_WAIT_TIME,
                       "Warn before ZR4 Preset Manager operations with more than 10 selected presets.",
                       &Zr4GlobalConfiguration::promptManagerWaitTime, nullptr });
    boxes.push_back ({ "checkShowTooltips", PREFS_CHECK_SHOW_TOOLTIPS,
                       "Show tooltips when the mouse hovers over buttons.", &Zr4GlobalConfiguration::showTooltips,
                       nullptr });
    boxes.push_back ({ "checkSearchNumberAndName", PREFS_SEARCH_NUMBER_AND_NAME,
                       "Search returns matches from number and name fields in picker windows.",
                       &Zr4GlobalConfiguration::searchNumberAndName, nullptr });
    boxes.push_back ({ "checkCheckForUpdate", PREFS_CHECK_FOR_UPDATE,
                       "Automatically check for a new version at startup.", &Zr4GlobalConfiguration::checkForUpdate,
                       nullptr });
    boxes.push_back ({ "checkAutoPauseOnResync", PREFS_CHECK_AUTO_PAUSE_ON_RESYNC,
                       "Automatically pause the communications when an ZR4 front-panel change is detected.",
                       &Zr4GlobalConfiguration::checkAutoPauseOnResync, nullptr });

    forEachWidget (section,
                   [this] (const juce::String& widgetName, const juce::XmlElement& e)
                   {
                       if (widgetName == "generalNotes")
                       {
                           generalNotes = makeLabel (e, widgetName);
                           return;
                       }

                       // A name that matches no entry and is not generalNotes is ignored. When the
                       // skin factory returns null, the entry keeps a null box and later methods
                       // skip it.
                       for (auto& b : boxes)
                       {
                           if (widgetName != b.name)
                               continue;

                           b.box = createCheckBoxFromSkin (services.skin, &e);
                           if (b.box == nullptr)
                               return;

                           b.box->setName (widgetName);
                           b.box->addListener (this);
                           addAndMakeVisible (*b.box);
                           addScaled (b.box.get());
                           return;
                       }
                   });

    // This listener is registered here and removed in the destructor, so the preset manager does
    // not call back into a page that has been deleted.
    if (services.presets != nullptr)
        services.presets->addChangeListener (this);
}

PrefsPromptsContent::~PrefsPromptsContent()
{
    if (services.presets != nullptr)
        services.presets->removeChangeListener (this);
}

//==============================================================================
void PrefsPromptsContent::loadValues()
{
    if (generalNotes != nullptr && services.texts != nullptr)
        showText (generalNotes.get(), text (PREFS_DESC_PROMPT_SUPPRESSION,
                                            "De-select the checkboxes below to hide the associated prompts."));

    for (size_t i = 0; i < boxes.size(); ++i)
    {
        auto& b = boxes[i];
        if (b.box == nullptr)
            continue;

        if (services.texts != nullptr)
            b.box->setButtonText (text (b.textId, b.englishText));

        // The last two texts are the longest; their boxes grow to show them whole.
        if (i + 2 >= boxes.size())
            b.box->fitWidthToText();

        // dontSendNotification keeps this load from reaching buttonClicked, which would write the
        // same value back and switch the tooltips again.
        if (services.settings != nullptr)
            b.box->setToggleState (services.settings->*(b.setting), juce::dontSendNotification);
    }
}

void PrefsPromptsContent::setControlsEnabled (bool enabled)
{
    for (auto& b : boxes)
        if (b.box != nullptr)
            b.box->setEnabled (enabled);
}

QAVCheckBox* PrefsPromptsContent::getCheckBox (const juce::String& name) const
{
    for (const auto& b : boxes)
        if (b.box != nullptr && name == b.name)
            return b.box.get();

    return nullptr;
}

//==============================================================================
void PrefsPromptsContent::buttonClicked (juce::Button* button)
{
    for (auto& b : boxes)
    {
        // The null test keeps a null button from matching an entry whose box was never created.
        if (button == nullptr || button != b.box.get())
            continue;

        const bool on = b.box->getToggleState();
        if (services.settings != nullptr)
            services.settings->*(b.setting) = on;

        // Only the tooltip box has an effect beyond its own setting: the tooltip window follows
        // the tick at once.
        if (b.setting == &Zr4GlobalConfiguration::showTooltips && switchTooltips)
            switchTooltips (on);
        return;
    }
}

void PrefsPromptsContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr || services.presets == nullptr || source != services.presets)
        return;

    // A start notification disables the boxes, and the matching done notification enables them
    // again. Any other notification leaves them as they are.
    switch (services.presets->getNotification())
    {
    case completion::queryDeviceVersionStarted:
    case completion::initializationStarted:
        setControlsEnabled (false);
        break;

    case completion::queryDeviceVersionDone:
    case completion::initializationDone:
        setControlsEnabled (true);
        break;

    default:
        break;
    }
}
} // namespace zr4
