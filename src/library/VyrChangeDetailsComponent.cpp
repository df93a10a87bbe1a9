/*
 * Builds the browser's detail pane from its skin section and owns every widget it creates, finding
 * them again by name. Button presses reach changeListenerCallback, which maps the button's name
 * through buttonEvents to an event code. The code is stored under the lock and announced with a
 * change message for the browser to read. The audition target button opens a menu of four
 * scratchpads instead, and paint draws the three rectangles the skin describes.
 */
#include "library/VyrChangeDetailsComponent.h"

#include "library/ExchangeItem.h"
#include "model/PromptService.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QAVCheckBox.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
namespace
{
// Appended to the audition target caption.
const juce::juce_wchar dropDownMark = 214;

// Skin widget names and the event codes their presses post; code 0 marks the audition target
// chooser, which opens a menu rather than posting an event.
const std::pair<const char*, int> buttonEvents[] = {
    { "btnPreviousPreset", VyrChangeDetailsComponent::previousItem },
    { "btnNextPreset", VyrChangeDetailsComponent::nextItem },
    { "btnAudition", VyrChangeDetailsComponent::audition },
    { "btnSaveToDisk", VyrChangeDetailsComponent::saveToDisk },
    { "btnSaveToDevice", VyrChangeDetailsComponent::saveToDevice },
    { "btnAuditionTo", 0 },
};

// Each label is created only when the skin has it; setLabel quietly skips missing ones.
const char* const labelNames[] = {
    "labelSelectedItemIndex", "labelAuditionTo", "labelName", "labelAuthor", "labelArtist", "labelSong",
    "labelInstrument"
};

// scratchpadLabel (2) gives "Scratchpad 2 " followed by the mark.
juce::String scratchpadLabel (int number)
{
    return "Scratchpad " + juce::String (number) + " " + juce::String::charToString (dropDownMark);
}
} // namespace

VyrChangeDetailsComponent::VyrChangeDetailsComponent (const SkinManager* skinToUse, const juce::Rectangle<int>& bounds)
    : skin (skinToUse)
{
    setBounds (bounds);
    loadSkin();
    // The gap between the description and the pane's bottom, kept by setPaneBounds: a height of
    // 400 with the description at y 200 and 150 high gives 50.
    if (description != nullptr)
        descriptionBottomGap = getHeight() - description->getY() - description->getHeight();
}

VyrChangeDetailsComponent::~VyrChangeDetailsComponent()
{
    // The buttons are owned by widgets, which is destroyed only after this body, so they can still
    // be unregistered here.
    for (auto* button : buttons)
        button->removeChangeListener (this);
}

void VyrChangeDetailsComponent::loadSkin()
{
    auto* section = skin != nullptr ? skin::findChild (skin->getSkinRoot(), "VyrChangeDetailsComponent") : nullptr;
    // Without a skin or its section the pane has no widgets: lookups return null and the show and
    // set calls do nothing.
    if (section == nullptr)
        return;

    // The name is what findWidget searches by; ownership moves into widgets and the raw pointer
    // stays usable for the pane's lifetime.
    auto add = [this] (std::unique_ptr<juce::Component> widget, const juce::String& name)
    {
        auto* raw = widget.get();
        raw->setName (name);
        addAndMakeVisible (*raw);
        widgets.push_back (std::move (widget));
        return raw;
    };

    for (const auto& [name, code] : buttonEvents)
        if (auto* e = skin::findWidget (section, name))
        {
            // Each button gets the pane as listener and is kept in buttons for enabling and
            // teardown.
            auto* button = static_cast<QAVPaintedButton*> (add (createPaintedButtonFromSkin (skin, e), name));
            button->addChangeListener (this);
            buttons.push_back (button);
        }

    for (auto* name : labelNames)
        if (auto* e = skin::findWidget (section, name))
            add (createLabelFromSkin (skin, e, name), name);

    // Starts at scratchpad 1, matching the initial auditionTarget of 0.
    if (auto* button = findButton ("btnAuditionTo"))
        button->setLabelText (scratchpadLabel (1));

    if (auto* e = skin::findWidget (section, "autoAuditionCheckbox"))
    {
        auto box = createCheckBoxFromSkin (skin, e);
        box->setButtonText (e->getStringAttribute ("text"));
        // The raw pointer is taken before the box moves into widgets.
        autoCheckBox = box.get();
        add (std::move (box), "autoAuditionCheckbox");
    }

    if (auto* e = skin::findWidget (section, "descriptionText"))
    {
        auto editor = createTextEditorFromSkin (skin, e, "descriptionText");
        editor->setMultiLine (true, true);
        editor->setReadOnly (true);
        editor->setCaretVisible (false);
        editor->setScrollbarsShown (true);
        editor->setScrollBarThickness (skin::integer (*e, "scrollbarThickness"));
        description = editor.get();
        add (std::move (editor), "descriptionText");
    }

    // Returns the element so a caller can read further attributes; an area missing from the skin
    // keeps empty bounds, so paint shows nothing for it.
    auto readArea = [section] (const char* name, Area& area)
    {
        if (auto* e = skin::findWidget (section, name))
        {
            area.bounds = skin::rectangle (*e, "bounds");
            area.colour = skin::colour (*e, "color");
            return e;
        }
        return (juce::XmlElement*) nullptr;
    };

    readArea ("detailsDividerRect", dividerRect);
    readArea ("detailsTopRect", topRect);
    if (auto* e = readArea ("detailsBottomRect", bottomRect))
    {
        bottomCornerSize = (float) skin::real (*e, "cornerSize");
        bottomOutline = (float) skin::real (*e, "outlineThickness");
    }
}

//==============================================================================
juce::Component* VyrChangeDetailsComponent::findWidget (const juce::String& name) const
{
    // Linear search; the first widget with the name wins.
    for (auto& w : widgets)
        if (w->getName() == name)
            return w.get();

    return nullptr;
}

QAVPaintedButton* VyrChangeDetailsComponent::findButton (const juce::String& name) const
{
    // Null both when the name is absent and when the widget is not a painted button.
    return dynamic_cast<QAVPaintedButton*> (findWidget (name));
}

QAVLabelComponent* VyrChangeDetailsComponent::findLabel (const juce::String& name) const
{
    return dynamic_cast<QAVLabelComponent*> (findWidget (name));
}

void VyrChangeDetailsComponent::setLabel (const char* name, const juce::String& text)
{
    if (auto* label = findLabel (name))
        label->setText (text, juce::dontSendNotification);
}

void VyrChangeDetailsComponent::showPresetItem (const ExchangeItem& item)
{
    setLabel ("labelName", item.name);
    setLabel ("labelAuthor", "Author: " + item.author);
    setLabel ("labelArtist", "Band/Artist/Player: " + item.artist);
    setLabel ("labelSong", "Song: " + item.song);
    setLabel ("labelInstrument", "Instrument: " + item.instrument);
    if (description != nullptr)
        description->setText ("Description: " + item.description, false);
}

void VyrChangeDetailsComponent::showCabItem (const ExchangeItem& item)
{
    setLabel ("labelName", item.name);
    setLabel ("labelAuthor", "Author: " + item.author);
    setLabel ("labelArtist", "Type: " + item.cabtype);
    // Cabinets reuse the preset labels: the artist label shows the cabinet type, song the finestep
    // flag, instrument the live flag, each as Y or N.
    setLabel ("labelSong", juce::String ("Finestep: ") + (item.finestep != 0 ? "Y" : "N"));
    setLabel ("labelInstrument", juce::String ("Timbrix of a live amp/cab: ") + (item.live != 0 ? "Y" : "N"));
    if (description != nullptr)
        description->setText ("Description: " + item.description, false);
}

void VyrChangeDetailsComponent::clearItem()
{
    // The index label is left as it is.
    for (auto* name : { "labelName", "labelAuthor", "labelArtist", "labelSong", "labelInstrument" })
        setLabel (name, {});
    if (description != nullptr)
        description->clear();
}

void VyrChangeDetailsComponent::setIndexText (const juce::String& text)
{
    setLabel ("labelSelectedItemIndex", text);
}

juce::String VyrChangeDetailsComponent::getIndexText() const
{
    auto* label = findLabel ("labelSelectedItemIndex");
    return label != nullptr ? label->getText() : juce::String();
}

void VyrChangeDetailsComponent::showCabControls (bool shown)
{
    auto* caption = findWidget ("labelAuditionTo");
    auto* chooser = findWidget ("btnAuditionTo");
    // The chooser is shown or hidden only when both its caption and its button exist.
    if (caption == nullptr || chooser == nullptr)
        return;

    caption->setVisible (shown);
    chooser->setVisible (shown);
}

bool VyrChangeDetailsComponent::isAutoAudition() const
{
    return autoCheckBox != nullptr && autoCheckBox->getToggleState();
}

void VyrChangeDetailsComponent::setPaneEnabled (bool enabled)
{
    // The state is set only where it differs from the wanted one.
    for (auto* button : buttons)
        if (button->isEnabled() != enabled)
            button->setEnabled (enabled);

    if (autoCheckBox != nullptr && autoCheckBox->isEnabled() != enabled)
        autoCheckBox->setEnabled (enabled);
}

void VyrChangeDetailsComponent::setPaneBounds (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);
    // The description's height follows the pane so its bottom gap stays: height 500, description
    // at y 200 and a gap of 50 give 250, never below 0.
    if (description != nullptr)
        description->setSize (description->getWidth(),
                              juce::jmax (0, height - description->getY() - descriptionBottomGap));
}

int VyrChangeDetailsComponent::getEventCode() const
{
    // The lock pairs with the write in postEvent.
    const juce::ScopedLock sl (lock);
    return eventCode;
}

void VyrChangeDetailsComponent::postEvent (int code)
{
    {
        const juce::ScopedLock sl (lock);
        eventCode = code;
    }
    // The change message is delivered later, and several sent before delivery coalesce into one
    // callback, so the listener reads only the latest code.
    sendChangeMessage();
}

void VyrChangeDetailsComponent::chooseAuditionTarget()
{
    auto* button = findButton ("btnAuditionTo");
    juce::PopupMenu menu;
    // Menu ids 1 to 4 become auditionTarget 0 to 3.
    for (int i = 1; i <= 4; ++i)
        menu.addItem (i, "Scratchpad " + juce::String (i));

    // The menu is asynchronous, so the pane may be gone when the choice arrives.
    juce::Component::SafePointer<VyrChangeDetailsComponent> safe (this);
    PromptService::getInstance().showMenuAsync (menu, juce::PopupMenu::Options().withTargetComponent (button),
                                                [safe] (int chosen)
                                                {
                                                    // A dismissed menu reports 0 and changes nothing.
                                                    if (safe == nullptr || chosen < 1 || chosen > 4)
                                                        return;

                                                    safe->auditionTarget = chosen - 1;
                                                    if (auto* b = safe->findButton ("btnAuditionTo"))
                                                        b->setLabelText (scratchpadLabel (chosen));
                                                });
}

//==============================================================================
void VyrChangeDetailsComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* button = dynamic_cast<QAVPaintedButton*> (source);
    // Presses are ignored while the pane or its parent is disabled.
    if (button == nullptr || ! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled()))
        return;

    for (const auto& [name, code] : buttonEvents)
        if (button->getName() == name)
        {
            // The chooser opens its menu; any other button posts its code only while it is itself
            // enabled.
            if (code == 0)
                chooseAuditionTarget();
            else if (button->isEnabled())
                postEvent (code);
            return;
        }
}

// The divider is drawn last, over both areas; the bottom area is filled and outlined in the same
// colour.
void VyrChangeDetailsComponent::paint (juce::Graphics& g)
{
    g.setColour (topRect.colour);
    g.fillRect (topRect.bounds);

    g.setColour (bottomRect.colour);
    g.fillRoundedRectangle (bottomRect.bounds.toFloat(), bottomCornerSize);
    g.drawRoundedRectangle (bottomRect.bounds.toFloat(), bottomCornerSize, bottomOutline);

    g.setColour (dividerRect.colour);
    g.fillRect (dividerRect.bounds);
}
} // namespace zr4
