/*
 * Content of the preferences dialog. It reads geometry, fonts, colours and a close button from the
 * skin's PreferencesDialog section and creates a page for each of the four page sections present,
 * each with a clickable label in the category column. Only the selected page is visible. It
 * follows the preset manager's completion codes and the window's pause toggle to enable or disable
 * controls, reloads values when work finishes, saves settings when hidden after having been shown,
 * and guards its result with a lock.
 */
#include "preferences/PreferencesDialogContent.h"

#include "engine/PresetManager.h"
#include "link/Z5MidiProcessing.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/ShellPort.h"
#include "preferences/PreferencesCategory.h"
#include "preferences/PrefsCacheContent.h"
#include "preferences/PrefsGeneralContent.h"
#include "preferences/PrefsPromptsContent.h"
#include "preferences/PrefsWorkspaceContent.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
namespace
{
// The entries index categoryColours and match categoryColourAttributes position by position.
enum CategoryColour
{
    normalText,
    normalBackground,
    selectedText,
    selectedBackground,
    overText,
    overBackground
};

// These are the skin attribute names, in the same order as CategoryColour.
const char* const categoryColourAttributes[] = { "categoryNormalTextColor",    "categoryNormalBgColor",
                                                 "categorySelectedTextColor",  "categorySelectedBgColor",
                                                 "categoryMouseOverTextColor", "categoryMouseOverBgColor" };
} // namespace

PreferencesDialogContent::PreferencesDialogContent (ShellPort* mainWindow, const ShellServices& shellServices)
    : window (mainWindow)
    , services (shellServices)
{
    setName ("Preferences");
    loadSkin();
    // The background image gives the size, so without a PreferencesDialog section the content
    // stays 0 by 0.
    setSize (background.getWidth(), background.getHeight());
    // The first page is shown; with no pages this does nothing.
    selectCategory (0);
}

PreferencesDialogContent::~PreferencesDialogContent()
{
    // The content adds the dialog to these broadcasters; whichever still exists lets go of it here.
    if (services.presets != nullptr)
        services.presets->removeChangeListener (this);
    if (window != nullptr)
        window->removeChangeListener (this);

    // Pages and labels are destroyed here, while the dialog's other members still exist.
    categories.clear();
}

//==============================================================================
void PreferencesDialogContent::loadSkin()
{
    auto* root = services.skin != nullptr ? services.skin->getSkinRoot() : nullptr;
    // Without the section nothing below runs: the dialog keeps default geometry and has no pages
    // and no close button.
    auto* e = skin::findChild (root, "PreferencesDialog");
    if (e == nullptr)
        return;

    background = skin::image (*e, "background");
    position = { skin::integer (*e, "positionX"), skin::integer (*e, "positionY") };
    dialogBounds = skin::rectangle (*e, "dlgBounds");
    categoryBounds = skin::rectangle (*e, "categoryBounds");
    pageBounds = skin::rectangle (*e, "userControlBounds");
    titleBarBounds = skin::rectangle (*e, "titleBarBounds");

    titleFont =
        skin::font (services.skin, e->getStringAttribute ("titleFont"), (float) skin::real (*e, "titleFontSize"));
    titleColour = skin::colour (*e, "titleFontColor");
    titleText = e->getStringAttribute ("titleString");

    const auto descriptionSize = (float) skin::real (*e, "mainDescriptionFontSize");
    descriptionFont = skin::font (services.skin, e->getStringAttribute ("mainDescriptionFont"), descriptionSize);
    descriptionText = e->getStringAttribute ("mainDescriptionString");
    descriptionBounds = skin::rectangle (*e, "mainDescriptionPosition");
    // With both position and font given, the width is the measured text and the height is the font
    // size rounded: 13.4 gives 13, 13.6 gives 14.
    if (skin::isGiven (*e, "mainDescriptionPosition") && skin::isGiven (*e, "mainDescriptionFont"))
    {
        descriptionBounds.setWidth (juce::roundToInt (descriptionFont.getStringWidthFloat (descriptionText)));
        descriptionBounds.setHeight ((int) (descriptionSize + 0.5f));
    }

    categoryFontName = e->getStringAttribute ("categoryFont");
    categoryFontSize = (float) skin::real (*e, "categoryFontSize");
    categoryJustification = skin::integer (*e, "categoryTextJustify");
    categoryHeight = skin::integer (*e, "categoryHeight");
    categorySpacing = skin::integer (*e, "categoryTagSpacing");
    // There are six colours, one for each CategoryColour entry.
    for (int i = 0; i < 6; ++i)
        categoryColours[i] = skin::colour (*e, categoryColourAttributes[i]);

    if (auto* close = skin::findWidget (e, "Close"))
    {
        // The dialog listens to the button, so buttonClicked can hide it.
        closeButton = createDrawableButtonFromSkin (services.skin, close, "Close", this, false);
        if (closeButton != nullptr)
            addAndMakeVisible (*closeButton);
    }

    // The pages are sections of the skin's root, not of the dialog's.
    auto* general = skin::findChild (root, "PreferencesGeneral");
    auto* workspace = skin::findChild (root, "PreferencesWorkspace");
    auto* cache = skin::findChild (root, "PreferencesCache");
    auto* prompts = skin::findChild (root, "PreferencesPrompts");

    // Pages are added as general, workspace, cache, prompts, and only when present; a missing
    // section shifts the later pages' indices and label positions up.
    if (general != nullptr)
        addCategory (std::make_unique<PrefsGeneralContent> (window, services, general->getStringAttribute ("name"),
                                                            this, pageBounds, *general));
    if (workspace != nullptr)
        addCategory (std::make_unique<PrefsWorkspaceContent> (window, services, workspace->getStringAttribute ("name"),
                                                              this, pageBounds, *workspace));
    if (cache != nullptr)
        addCategory (std::make_unique<PrefsCacheContent> (window, services, cache->getStringAttribute ("name"), this,
                                                          pageBounds, *cache));
    if (prompts != nullptr)
        addCategory (std::make_unique<PrefsPromptsContent> (window, services, prompts->getStringAttribute ("name"),
                                                            this, pageBounds, *prompts));
}

void PreferencesDialogContent::addCategory (std::unique_ptr<PreferencesCategory> page)
{
    // The page's index in categories sets its label's row and its component ID.
    const int index = (int) categories.size();

    // Typed pointers are kept for refreshConnectionState; categories still owns the pages.
    if (auto* p = dynamic_cast<PrefsGeneralContent*> (page.get()))
        general = p;
    else if (auto* p = dynamic_cast<PrefsWorkspaceContent*> (page.get()))
        workspace = p;
    else if (auto* p = dynamic_cast<PrefsCacheContent*> (page.get()))
        cache = p;
    else if (auto* p = dynamic_cast<PrefsPromptsContent*> (page.get()))
        prompts = p;

    addAndMakeVisible (*page);

    // The row's y is top + spacing + index * (height + spacing): top 40, spacing 4, height 20 and
    // index 2 give 92. The width loses the spacing on both sides.
    auto label = std::make_unique<QAVLabelComponent> (
        services.skin, categoryBounds.getX() + categorySpacing,
        categoryBounds.getY() + categorySpacing + index * (categoryHeight + categorySpacing),
        categoryBounds.getWidth() - 2 * categorySpacing, categoryHeight, page->getCategoryName(),
        page->getCategoryName(), categoryFontName, categoryFontSize, categoryColours[normalText],
        categoryJustification);
    label->setStateColours (categoryColours[normalText], categoryColours[normalBackground],
                            categoryColours[selectedText], categoryColours[selectedBackground],
                            categoryColours[overText], categoryColours[overBackground]);
    label->clickable = true;
    // The ID holds the index, so the change callback can map a clicked label back to its page.
    label->setComponentID (juce::String (index));
    // A click on the label broadcasts a change, and changeListenerCallback then selects its page.
    label->addChangeListener (this);
    addAndMakeVisible (*label);

    categories.push_back ({ std::move (label), std::move (page) });
}

//==============================================================================
void PreferencesDialogContent::selectCategory (int index)
{
    // An index out of range leaves the selection as it is.
    if (index < 0 || index >= (int) categories.size())
        return;

    for (auto& c : categories)
    {
        // The label whose ID matches is selected and every other one is deselected; each page's
        // visibility follows its label.
        c.label->selected = c.label->getComponentID().getIntValue() == index;
        c.label->applyStateColours();
        c.label->repaint();
        c.page->setVisible (c.label->selected);
    }
}

int PreferencesDialogContent::getSelectedCategory() const
{
    // The first selected label wins; -1 means none is selected.
    for (int i = 0; i < (int) categories.size(); ++i)
        if (categories[(size_t) i].label->selected)
            return i;

    return -1;
}

QAVLabelComponent* PreferencesDialogContent::getCategoryLabel (int index) const
{
    return index >= 0 && index < (int) categories.size() ? categories[(size_t) index].label.get() : nullptr;
}

PreferencesCategory* PreferencesDialogContent::getPage (int index) const
{
    return index >= 0 && index < (int) categories.size() ? categories[(size_t) index].page.get() : nullptr;
}

void PreferencesDialogContent::loadAllValues()
{
    for (auto& c : categories)
        c.page->loadValues();
}

void PreferencesDialogContent::refreshConnectionState()
{
    // Only the general and cache pages react to the connection state.
    if (general != nullptr)
        general->refreshPortState();
    if (cache != nullptr)
        cache->refreshEnabledState();
}

void PreferencesDialogContent::setControlsEnabled (bool enabled)
{
    for (auto& c : categories)
    {
        c.label->setEnabled (enabled);
        c.page->setControlsEnabled (enabled);
    }
}

void PreferencesDialogContent::setResult (int newResult)
{
    {
        // The lock covers only the write; the change message is sent after it is released.
        const juce::ScopedLock sl (resultLock);
        result = newResult;
    }

    sendChangeMessage();
}

int PreferencesDialogContent::getResult() const
{
    const juce::ScopedLock sl (resultLock);
    return result;
}

void PreferencesDialogContent::hide()
{
    // Hiding triggers visibilityChanged, which saves the settings.
    setVisible (false);
    setWantsKeyboardFocus (false);
}

//==============================================================================
void PreferencesDialogContent::paint (juce::Graphics& g)
{
    // Without a background image the title and description are still drawn.
    if (background.isValid())
        g.drawImageAt (background, position.x, position.y);

    g.setFont (titleFont);
    g.setColour (titleColour);
    g.drawText (titleText, titleBarBounds, juce::Justification::centred, true);

    g.setFont (descriptionFont);
    // The description is always drawn in black, whatever the skin says.
    g.setColour (juce::Colours::black);
    g.drawText (descriptionText, descriptionBounds, juce::Justification::centredLeft, true);
}

void PreferencesDialogContent::mouseDown (const juce::MouseEvent& e)
{
    // Rectangle::contains counts the left and top edges in and the right and bottom edges out.
    if (! dialogBounds.contains (e.getPosition()))
        hide();
}

bool PreferencesDialogContent::keyPressed (const juce::KeyPress& key)
{
    const int count = (int) categories.size();

    if (key == juce::KeyPress::escapeKey)
    {
        hide();
        return true;
    }

    if (key == juce::KeyPress::upKey)
    {
        if (count > 0)
        {
            const int selected = getSelectedCategory();
            // Up wraps around: from the first page, or with none selected, it goes to the last, so
            // with 4 pages 0 becomes 3.
            selectCategory (selected <= 0 ? count - 1 : selected - 1);
        }
        return true;
    }

    if (key == juce::KeyPress::downKey)
    {
        if (count > 0)
        {
            const int selected = getSelectedCategory();
            // Down wraps around: from the last page, or with none selected, it goes to the first.
            selectCategory (selected < 0 || selected >= count - 1 ? 0 : selected + 1);
        }
        return true;
    }

    // Other keys are left to the parent components.
    return false;
}

void PreferencesDialogContent::visibilityChanged()
{
    // Every way of hiding ends here (the content closes overlays by hiding them too), so the file on disk holds
    // what was chosen even when the program does not reach its own shutdown. The window is still up, so a save
    // that fails can tell the user.
    if (isVisible())
    {
        wasShown = true;
        // The tick leaves the port marks and buttons alone while the dialog is hidden.
        refreshConnectionState();
    }
    else if (wasShown && services.settings != nullptr)
        services.settings->saveSettingsOrWarn();
}

void PreferencesDialogContent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);

    // The dialog's transform scales everything inside it; the children only keep their design rectangles.
    passScaleTo ({ closeButton.get() }, false);
    for (auto& c : categories)
        passScaleTo ({ c.label.get(), c.page.get() }, false);
}

//==============================================================================
void PreferencesDialogContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    // The preset manager's broadcast carries a completion code, read back through getNotification.
    if (services.presets != nullptr && source == services.presets)
    {
        handleCompletionCode (services.presets->getNotification());
        return;
    }

    if (window != nullptr && source == window)
    {
        // Only a pause toggle matters here; controls are enabled when there is no MIDI service or
        // communication is not paused.
        if (window->hasPauseToggled())
            setControlsEnabled (services.midi == nullptr || ! services.midi->isCommunicationPaused());
        return;
    }

    // A category label's broadcast selects the page whose index its ID holds.
    for (auto& c : categories)
        if (source == static_cast<juce::ChangeBroadcaster*> (c.label.get()))
            selectCategory (c.label->getComponentID().getIntValue());
}

void PreferencesDialogContent::handleCompletionCode (int code)
{
    switch (code)
    {
    // After a failure the controls come back on, but values are not reloaded.
    case completion::failureReported:
        setControlsEnabled (true);
        break;

    case completion::queryDeviceVersionStarted:
    case completion::initializationStarted:
    case completion::refreshConfigStarted:
    case completion::refreshPresetNamesStarted:
    case completion::blockLibraryLoadStarted:
        // While any of these operations runs, the controls and category labels are disabled.
        setControlsEnabled (false);
        break;

    case completion::queryDeviceVersionDone:
    case completion::initializationDone:
    case completion::refreshConfigDone:
    case completion::refreshPresetNamesDone:
    case completion::blockLibraryLoadDone:
        setControlsEnabled (true);
        // When an operation finishes, the controls come back on and every page refills from the
        // settings.
        loadAllValues();
        break;

    default:
        break;
    }
}

void PreferencesDialogContent::buttonClicked (juce::Button* button)
{
    // Only the close button is handled; it hides the dialog, which leads to the save in
    // visibilityChanged.
    if (button != nullptr && button == closeButton.get())
        hide();
}
} // namespace zr4
