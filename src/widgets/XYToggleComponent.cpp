/*
 * Builds the X/Y switch from the skin and condenses what its children report. loadSkin creates the
 * toggle and the arrow label, sets how each one is operated, and listens to both.
 * changeListenerCallback, mouseDown, focusGained and keyPressed turn the children's events into
 * one event code, which is stored under the lock and announced with a change message. loadSkin can
 * run again, because it detaches from the earlier children before replacing them.
 */
#include "widgets/XYToggleComponent.h"

#include "skin/SkinValues.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
namespace
{
// The skin's symbol face draws its drop-down mark at this character. (Formatting it with "%c" gives an empty
// text on Linux, so the text is built from the character itself.)
constexpr juce::juce_wchar arrowCharacter = 0xd6;
} // namespace

XYToggleComponent::XYToggleComponent (const SkinManager* skinStore, const juce::XmlElement* element, int x, int y)
    : skin (skinStore)
{
    loadSkin (element);
    setBounds (x, y, controlWidth, controlHeight);
    setDesignBounds (getBounds());
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

XYToggleComponent::~XYToggleComponent()
{
    if (toggle != nullptr)
    {
        toggle->removeChangeListener (this);
        toggle->removeMouseListener (this);
    }
    if (arrow != nullptr)
        arrow->removeChangeListener (this);
}

void XYToggleComponent::loadSkin (const juce::XmlElement* element)
{
    const auto caption = juce::String::charToString (arrowCharacter);
    const auto* section = skin::findChild (element, "XYToggleControl");
    // On a first load without the section, the size stays 0 by 0 and the constructor places an
    // empty switch.
    if (section == nullptr)
        return;

    controlWidth = skin::integer (*section, "controlWidth");
    controlHeight = skin::integer (*section, "controlHeight");

    for (auto* w : section->getChildIterator())
    {
        if (! w->getTagName().equalsIgnoreCase ("Widget"))
            continue;
        const auto name = w->getStringAttribute ("name");

        if (name == "XYToggle")
        {
            // The old toggle is detached before the assignment below destroys it, so it no longer
            // reports here.
            if (toggle != nullptr)
            {
                toggle->removeChangeListener (this);
                toggle->removeMouseListener (this);
            }
            toggle = createLabelledToggleFromSkin (skin, w);
            // If the factory cannot build the widget, the toggle stays null and the loop goes on.
            if (toggle == nullptr)
                continue;

            // Left clicks, arrow keys and Return switch the toggle. Right clicks are left to
            // mouseDown, which turns them into a menu request, and Space does nothing.
            toggle->leftClicks = true;
            toggle->rightClicks = false;
            toggle->arrowKeys = true;
            toggle->returnKey = true;
            toggle->spaceKey = false;
            if (toggle->fade)
            {
                toggle->fade = false;
                toggle->repaint();
            }
            toggle->setName (name);
            toggle->addChangeListener (this);
            // Listening to nested children lets mouseDown see right clicks on the toggle.
            toggle->addMouseListener (this, true);
            addAndMakeVisible (*toggle);
        }
        else if (name == "XYToggleArrow")
        {
            if (arrow != nullptr)
                arrow->removeChangeListener (this);
            arrow = createLabelFromSkin (skin, w, name);
            if (arrow == nullptr)
                continue;

            arrow->setText (caption, juce::dontSendNotification);
            // Always-on-top keeps the arrow above its sibling toggle.
            arrow->setAlwaysOnTop (true);
            arrow->clickable = true;
            arrow->addChangeListener (this);
            addAndMakeVisible (*arrow);
        }
    }
}

void XYToggleComponent::setEventCode (int code)
{
    {
        // The lock guards only the store, so it is not held while the change message is sent.
        const juce::ScopedLock sl (lock);
        eventCode = code;
    }
    sendChangeMessage();
}

int XYToggleComponent::getEventCode() const
{
    const juce::ScopedLock sl (lock);
    return eventCode;
}

//==============================================================================
void XYToggleComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (toggle != nullptr && source == static_cast<juce::ChangeBroadcaster*> (toggle.get()))
    {
        // Every code from the toggle except selectedEvent counts as a switch.
        if (toggle->getEventCode() != QAVEffectParam::selectedEvent)
            setEventCode (switchedEvent);
    }
    else if (arrow != nullptr && source == static_cast<juce::ChangeBroadcaster*> (arrow.get()))
    {
        // Only selectedEvent from the arrow, meaning a click on it, asks for the menu.
        if (arrow->getEventCode() == QAVEffectParam::selectedEvent)
            setEventCode (menuWantedEvent);
    }
}

void XYToggleComponent::mouseDown (const juce::MouseEvent& e)
{
    const auto onChild = (toggle != nullptr && e.eventComponent == toggle.get()) ||
                         (arrow != nullptr && e.eventComponent == arrow.get());
    // Right clicks on either child ask for the menu; all other clicks are left to the children.
    if (onChild && e.mods.isRightButtonDown())
        setEventCode (menuWantedEvent);
}

void XYToggleComponent::focusGained (FocusChangeType cause)
{
    // Focus that arrives by any other cause reports nothing.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        setEventCode (focusedEvent);
}

bool XYToggleComponent::keyPressed (const juce::KeyPress& key)
{
    if (isEnabled() && key.isKeyCode (juce::KeyPress::returnKey))
        setEventCode (menuWantedEvent);

    // Return also reaches the editor around the switch.
    return false;
}

void XYToggleComponent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    // The children are rescaled together with the switch.
    passScaleTo ({ toggle.get(), arrow.get() }, apply);
}
} // namespace zr4
