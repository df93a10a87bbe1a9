/*
 * Base of the preference pages. While a page is built, its subclass walks a skin section's Widget
 * elements and uses the make helpers to create labels and buttons; each is added as a visible
 * child and recorded for scaling. applyScale passes the page's factor on to those widgets, text
 * reads localised strings with a fallback, and showText changes a widget's text only when it
 * differs.
 */
#include "preferences/PreferencesCategory.h"

#include "model/LanguageStore.h"
#include "skin/SkinValues.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
PreferencesCategory::PreferencesCategory (ShellPort* mainWindow, const ShellServices& shellServices,
                                          const juce::String& name, PreferencesDialogContent* owner,
                                          const juce::Rectangle<int>& area)
    : window (mainWindow)
    , services (shellServices)
    , dialog (owner)
    , categoryName (name)
{
    setName (name);
    setBounds (area);
}

PreferencesCategory::~PreferencesCategory() = default;

void PreferencesCategory::applyScale (bool apply)
{
    // The page records its own rectangle first, before its widgets are told the factor.
    applyScaleTo (*this, apply);

    // The dialog's transform scales the page and its widgets; they only keep their design rectangles.
    for (auto* widget : scaled)
    {
        // Each widget gets the page's factor but applies it with false, so it only records its
        // design rectangle and does not resize itself.
        widget->scaleFactor = scaleFactor;
        widget->applyScale (false);
    }
}

//==============================================================================
void PreferencesCategory::forEachWidget (const juce::XmlElement& section,
                                         const std::function<void (const juce::String&, const juce::XmlElement&)>& make)
{
    for (auto* child : section.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("Widget"))
            make (child->getStringAttribute ("name"), *child);
}

std::unique_ptr<QAVLabelComponent> PreferencesCategory::makeLabel (const juce::XmlElement& widget,
                                                                   const juce::String& name)
{
    auto label = createLabelFromSkin (services.skin, &widget, name);
    // When the skin gives no label, null is returned and nothing is added or recorded for scaling.
    if (label == nullptr)
        return label;

    // dontSendNotification keeps the label's listeners from firing during setup.
    label->setText (widget.getStringAttribute ("string"), juce::dontSendNotification);
    addAndMakeVisible (*label);
    addScaled (label.get());
    return label;
}

std::unique_ptr<QAVDrawableButton> PreferencesCategory::makeButton (const juce::XmlElement& widget,
                                                                    const juce::String& name,
                                                                    juce::Button::Listener* listener)
{
    auto button = createDrawableButtonFromSkin (services.skin, &widget, name, listener, false);
    if (button == nullptr)
        return button;

    button->setLabelText (widget.getStringAttribute ("string"));
    addAndMakeVisible (*button);
    addScaled (button.get());
    return button;
}

void PreferencesCategory::addScaled (QAVResizableComponent* widget)
{
    if (widget != nullptr)
        scaled.push_back (widget);
}

juce::String PreferencesCategory::text (int textId, const juce::String& fallback) const
{
    // result starts as the fallback, so the fallback is what returns when no text store exists.
    auto result = fallback;
    if (services.texts != nullptr)
        services.texts->getText (textId, result);
    return result;
}

void PreferencesCategory::showText (juce::Label* label, const juce::String& newText)
{
    // Comparing first avoids a repaint when the tick sets the same text again.
    if (label != nullptr && label->getText() != newText)
        label->setText (newText, juce::dontSendNotification);
}

void PreferencesCategory::showText (QAVDrawableButton* button, const juce::String& newText)
{
    // A button whose skin gave it no label is left untouched.
    if (button != nullptr && button->getLabel() != nullptr && button->getLabel()->getText() != newText)
        button->setLabelText (newText);
}
} // namespace zr4
