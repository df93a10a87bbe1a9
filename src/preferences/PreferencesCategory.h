#pragma once

#include "panels/ShellServices.h"
#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace zr4
{
class ShellPort;
class PreferencesDialogContent;
class QAVDrawableButton;
class QAVLabelComponent;

//==============================================================================
/**
    One page of the preferences dialog: a component at the dialog's page rectangle whose widgets come from one
    skin section, each placed at the rectangle its skin widget gives (page coordinates). The dialog fills the
    page from the settings when it is shown (loadValues) and switches its controls with the unit's traffic
    (setControlsEnabled).

    The page is scaled by the dialog's transform: given a factor it only records its own and its widgets' design
    rectangles.

    Thread: message thread.
*/
class PreferencesCategory : public juce::Component, public QAVResizableComponent
{
public:
    /** Services may be null: what needs a missing one is skipped. */
    PreferencesCategory (ShellPort* window, const ShellServices& services, const juce::String& categoryName,
                         PreferencesDialogContent* dialog, const juce::Rectangle<int>& area);
    ~PreferencesCategory() override;

    /** Fills the page's controls from the settings. */
    virtual void loadValues() = 0;

    virtual void setControlsEnabled (bool enabled) = 0;

    const juce::String& getCategoryName() const noexcept { return categoryName; }

    void applyScale (bool apply) override;

protected:
    //==============================================================================
    /** Calls make with the name and element of every Widget child of the section, in order. */
    static void forEachWidget (const juce::XmlElement& section,
                               const std::function<void (const juce::String&, const juce::XmlElement&)>& make);

    /** A label of the label set whose text is the widget's "string"; added as a visible child. */
    std::unique_ptr<QAVLabelComponent> makeLabel (const juce::XmlElement& widget, const juce::String& name);

    /** A drawable button, this page listening when a listener is given, its label showing "string" when the skin
        gives it a label; added as a visible child. */
    std::unique_ptr<QAVDrawableButton> makeButton (const juce::XmlElement& widget, const juce::String& name,
                                                   juce::Button::Listener* listener);

    /** A widget the page scales with itself (null skipped). */
    void addScaled (QAVResizableComponent* widget);

    /** The text store's text for the id, or the fallback without a store or text. */
    juce::String text (int textId, const juce::String& fallback) const;

    /** Sets a label's text without repainting when it already shows it (the tick reloads some pages). */
    static void showText (juce::Label* label, const juce::String& newText);
    static void showText (QAVDrawableButton* button, const juce::String& newText);

    ShellPort* const window;
    const ShellServices services;
    PreferencesDialogContent* const dialog;

private:
    juce::String categoryName;
    std::vector<QAVResizableComponent*> scaled;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesCategory)
};
} // namespace zr4
