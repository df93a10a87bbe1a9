#include "preferences/PrefsCacheContent.h"

#include "engine/PresetManager.h"
#include "link/Z5MidiProcessing.h"
#include "model/LanguageTexts.h"
#include "skin/SkinValues.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"

namespace zr4
{
PrefsCacheContent::PrefsCacheContent (ShellPort* mainWindow, const ShellServices& shellServices,
                                      const juce::String& name, PreferencesDialogContent* owner,
                                      const juce::Rectangle<int>& area, const juce::XmlElement& section)
    : PreferencesCategory (mainWindow, shellServices, name, owner, area)
{
    addChildComponent (bubble);

    forEachWidget (section,
                   [this] (const juce::String& widgetName, const juce::XmlElement& e)
                   {
                       if (widgetName == "snapshotBubble")
                       {
                           readBubbleStyle (e);
                       }
                       else if (widgetName == "presetNamesRefreshBtn")
                       {
                           presetNamesRefreshBtn = makeButton (e, widgetName, this);
                       }
                       else if (widgetName == "blockDefsRefreshBtn")
                       {
                           blockDefsRefreshBtn = makeButton (e, widgetName, this);
                       }
                       else if (widgetName == "presetNamesLabel" || widgetName == "presetNamesNotes" ||
                                widgetName == "blockDefsLabel" || widgetName == "blockDefsNotes")
                       {
                           labels.push_back (makeLabel (e, widgetName));
                           if (widgetName == "presetNamesNotes")
                               presetNamesNotes = labels.back().get();
                           else if (widgetName == "blockDefsNotes")
                               blockDefsNotes = labels.back().get();
                       }
                   });

    if (services.presets != nullptr)
        services.presets->addChangeListener (this);
}

PrefsCacheContent::~PrefsCacheContent()
{
    if (services.presets != nullptr)
        services.presets->removeChangeListener (this);
}

void PrefsCacheContent::readBubbleStyle (const juce::XmlElement& e)
{
    // The skin's style wins; what it leaves out keeps the plain black-on-white bubble of two seconds.
    const auto size = (float) skin::real (e, "fontSize");
    bubbleStyle.font = skin::font (services.skin, e.getStringAttribute ("font"), size);
    if (skin::integer (e, "fontBold") != 0)
        bubbleStyle.font.setBold (true);

    if (skin::isGiven (e, "fontColor"))
        bubbleStyle.textColour = skin::colour (e, "fontColor");
    if (skin::isGiven (e, "backgroundColor"))
        bubbleStyle.backgroundColour = skin::colour (e, "backgroundColor");
    if (skin::isGiven (e, "bubblePopTime"))
        bubbleStyle.popTimeMs = skin::integer (e, "bubblePopTime");
}

//==============================================================================
void PrefsCacheContent::loadValues()
{
    showText (presetNamesNotes, text (PREFS_DESC_REFRESH_PRESETNAMES,
                                      "Select the Refresh button below to refresh the preset names from the ZR4."));
    showText (blockDefsNotes,
              text (PREFS_DESC_REFRESH_BLOCKDEFS,
                    "Select the Refresh button below to refresh the Block Definition file from the ZR4."));
}

void PrefsCacheContent::setControlsEnabled (bool enabled)
{
    for (auto* button : { presetNamesRefreshBtn.get(), blockDefsRefreshBtn.get() })
        if (button != nullptr)
            button->setEnabled (enabled);
}

void PrefsCacheContent::refreshEnabledState()
{
    setControlsEnabled (services.midi != nullptr && services.midi->arePortsOpen());
}

void PrefsCacheContent::showBubble (juce::Component* target, const juce::String& message)
{
    juce::AttributedString attributed;
    attributed.append (message, bubbleStyle.font, bubbleStyle.textColour);
    attributed.setJustification (juce::Justification::centred);

    bubbleText = message;
    bubbleTarget = target != nullptr ? target : this;

    bubble.toFront (false);
    bubble.setColour (juce::BubbleComponent::backgroundColourId, bubbleStyle.backgroundColour);
    bubble.showAt (bubbleTarget, attributed, bubbleStyle.popTimeMs, true, false);
}

QAVDrawableButton* PrefsCacheContent::getButton (const juce::String& name) const
{
    for (auto* button : { presetNamesRefreshBtn.get(), blockDefsRefreshBtn.get() })
        if (button != nullptr && button->getName() == name)
            return button;

    return nullptr;
}

QAVLabelComponent* PrefsCacheContent::getLabel (const juce::String& name) const
{
    for (const auto& label : labels)
        if (label != nullptr && label->getName() == name)
            return label.get();

    return nullptr;
}

//==============================================================================
void PrefsCacheContent::buttonClicked (juce::Button* button)
{
    if (button == nullptr || services.presets == nullptr)
        return;

    if (button == presetNamesRefreshBtn.get())
        services.presets->refreshPresetNames();
    else if (button == blockDefsRefreshBtn.get())
        services.presets->queryParamDefinitions();
}

void PrefsCacheContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != nullptr && services.presets != nullptr && source == services.presets)
        handleCompletionCode (services.presets->getNotification());
}

void PrefsCacheContent::handleCompletionCode (int code)
{
    switch (code)
    {
    case completion::queryDeviceVersionStarted:
    case completion::initializationStarted:
    case completion::refreshPresetNamesStarted:
    case completion::queryParamDefinitionsStarted:
        setControlsEnabled (false);
        break;

    case completion::queryDeviceVersionDone:
    case completion::initializationDone:
        setControlsEnabled (true);
        break;

    case completion::refreshPresetNamesDone:
        if (services.texts != nullptr)
            showBubble (presetNamesRefreshBtn.get(),
                        text (PREFS_TOOLTIP_REFRESHED_PRESETNAMES, "Preset names refreshed."));
        setControlsEnabled (true);
        break;

    case completion::queryParamDefinitionsDone:
        if (services.texts != nullptr)
            showBubble (blockDefsRefreshBtn.get(),
                        text (PREFS_TOOLTIP_REFRESHED_BLOCKDEFS, "Block Definition file refreshed."));
        setControlsEnabled (true);
        break;

    default: // failureReported among them: a failed refresh says nothing here, the port rule enables the buttons again
        break;
    }
}
} // namespace zr4
