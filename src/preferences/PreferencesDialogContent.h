#pragma once

#include "panels/ShellServices.h"
#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace zr4
{
class ShellPort;
class PreferencesCategory;
class PrefsCacheContent;
class PrefsGeneralContent;
class PrefsPromptsContent;
class PrefsWorkspaceContent;
class QAVDrawableButton;
class QAVLabelComponent;

//==============================================================================
/**
    The preferences overlay: a dimmed cover over the main content with a panel that lists categories on its
    left and shows the selected category's page on its right. The skin decides which categories exist: the
    root's PreferencesGeneral, PreferencesWorkspace, PreferencesCache and PreferencesPrompts sections, in that
    order, each become a page (General, Workspace, Refresh, Options) and a category label.

    The content creates it hidden; command 1400 (Zr4CommandTarget::showPreferences) fills it (loadAllValues,
    refreshConnectionState) and shows it; the main window's tick keeps the port state up to date while it shows,
    and showing it by any way takes the state afresh. Escape, a click outside the panel and the Close button hide it;
    hiding by any way writes the settings file, so a choice made here survives a crash.

    It follows the request engine's completion codes and the main window's pause toggles: its labels and pages
    are disabled while the unit is queried or communication is paused. When the knob or mouse-wheel mode
    changes it stores a result (1 knob mode, 2 mouse-wheel mode) and tells its listeners (the effect editor).

    Without the skin's PreferencesDialog section it stays empty (size 0, no pages).

    Thread: message thread; the result is guarded by its own lock, since listeners read it in their callbacks.
*/
class PreferencesDialogContent final : public juce::Component,
                                       public QAVResizableComponent,
                                       public juce::ChangeListener,
                                       public juce::ChangeBroadcaster,
                                       public juce::Button::Listener
{
public:
    /** Reads the skin, creates the pages and selects the first category. Services may be null. */
    PreferencesDialogContent (ShellPort* window, const ShellServices& services);
    ~PreferencesDialogContent() override;

    //==============================================================================
    /** Selects the category (nothing for an index past the last): its label is marked, its page shown. */
    void selectCategory (int index);

    /** The first selected category; -1 when none. */
    int getSelectedCategory() const;
    int getNumCategories() const noexcept { return (int) categories.size(); }

    /** Every page reloads its values from the settings. */
    void loadAllValues();

    /** The General page's port state and the Refresh page's buttons follow the MIDI ports (every tick and when
        the dialog is shown). */
    void refreshConnectionState();

    /** Enables or disables the category labels and every page's controls. */
    void setControlsEnabled (bool enabled);

    /** Stores the result and tells the listeners asynchronously. */
    void setResult (int result);
    int getResult() const;

    /** Hides the dialog as Escape, a click outside it and Close do. */
    void hide();

    //==============================================================================
    /** The pages the skin gave; null for a missing one. */
    PrefsGeneralContent* getGeneralPage() const noexcept { return general; }
    PrefsWorkspaceContent* getWorkspacePage() const noexcept { return workspace; }
    PrefsCacheContent* getCachePage() const noexcept { return cache; }
    PrefsPromptsContent* getPromptsPage() const noexcept { return prompts; }

    QAVLabelComponent* getCategoryLabel (int index) const;
    PreferencesCategory* getPage (int index) const;
    QAVDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }

    /** The panel's rectangle: a click outside it hides the dialog. */
    const juce::Rectangle<int>& getDialogBounds() const noexcept { return dialogBounds; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void visibilityChanged() override;
    void applyScale (bool apply) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;

private:
    struct Category
    {
        std::unique_ptr<QAVLabelComponent> label;
        std::unique_ptr<PreferencesCategory> page;
    };

    void loadSkin();
    void addCategory (std::unique_ptr<PreferencesCategory> page);
    void handleCompletionCode (int code);

    ShellPort* const window;
    const ShellServices services;

    juce::CriticalSection resultLock;
    int result = 0;

    juce::Image background;
    juce::Point<int> position;
    juce::Rectangle<int> dialogBounds, categoryBounds, pageBounds, titleBarBounds;
    juce::Font titleFont, descriptionFont;
    juce::Colour titleColour;
    juce::String titleText, descriptionText;
    juce::Rectangle<int> descriptionBounds;
    juce::String categoryFontName;
    float categoryFontSize = 0.0f;
    int categoryJustification = 0, categoryHeight = 0, categorySpacing = 0;
    juce::Colour categoryColours[6];

    std::unique_ptr<QAVDrawableButton> closeButton;
    std::vector<Category> categories;
    PrefsGeneralContent* general = nullptr;
    PrefsWorkspaceContent* workspace = nullptr;
    PrefsCacheContent* cache = nullptr;
    PrefsPromptsContent* prompts = nullptr;

    bool wasShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesDialogContent)
};
} // namespace zr4
