#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    Where the main window's keys go when one of its dialogs closes: back to the component that had them when the
    dialog opened, when it still shows and can take them, and otherwise to the panel the user works in (the grid).
    The framework would hand them to the first control of the window that takes keys, the logo button, whose Return
    opens the About box.

    Two kinds of dialog close here. An overlay of the content (watch()) hands the keys to the content as it hides,
    and the content asks defaultComponent() where they go. A dialog window of the program (the save chooser, the
    About box, an alert) took the keys straight from the panel that had them, so the window system's news that the
    main window has them back makes the framework hand them to what had them when the main window last lost them to
    another program, or to the window itself: they go on to what had them before the dialog window.

    Thread: message thread.
*/
class FocusReturn final : private juce::ComponentListener, private juce::FocusChangeListener
{
public:
    /** content: the main window's content, which owns this; fallback: where the keys go when what had them cannot
        take them any more. */
    FocusReturn (juce::Component& content, std::function<juce::Component*()> fallback);
    ~FocusReturn() override;

    /** An overlay dialog of the content, shown and hidden for the program's life: the keys it takes as it shows go
        back, as it hides, to what had them before. */
    void watch (juce::Component& overlay);

    /** Where the keys go when the content is asked to take them: what had them when the overlay that is closing
        opened, else the fallback; null when neither can take them. */
    juce::Component* defaultComponent() const;

    /** The content's keyboard traverser: the framework's, with defaultComponent() as the content's default. */
    std::unique_ptr<juce::ComponentTraverser> createTraverser() const;

private:
    struct Opened
    {
        juce::Component::SafePointer<juce::Component> overlay, owner;
    };

    /** What has the keys, or had them last, among the content's components, as an overlay opens. */
    juce::Component* currentOwner (const juce::Component& overlay) const;

    bool canTake (const juce::Component* component) const;

    /** The fallback, when it can take the keys; else null. */
    juce::Component* fallbackOwner() const;

    // juce::ComponentListener
    void componentVisibilityChanged (juce::Component& overlay) override;

    // juce::FocusChangeListener
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component& content;
    std::function<juce::Component*()> fallback;
    std::vector<juce::Component::SafePointer<juce::Component>> overlays;
    std::vector<Opened> opened;

    /** The last of the content's components to have the keys, and the window the keys went to after it. */
    juce::Component::SafePointer<juce::Component> lastOwner, otherWindow;
    bool keysInOtherWindow = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusReturn)
};
} // namespace zr4
