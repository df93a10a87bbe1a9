#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    Keeps the keys with an overlay dialog while it shows over the panels of its window. The window that gets its keys
    back from a menu (the one the dialog was opened from) or from another window hands them to the panel that had them
    before, behind the dialog, or takes them itself; the dialog looks as if it had them, and the keys went to the panel:
    typed into the grid, Escape closing the preset manager under the dialog, or doing nothing at all. Such keys are
    the dialog's: it takes them back, and a key that reaches a covered panel meanwhile is its own.

    The window system's news that the window has its keys back can come in with the next key, when nothing else has
    happened since (no mouse move): the panel is handed the keys and given the key at once, before any focus news
    goes round. So the dialog hears the keys of what the window could hand them to (what had them as it opened, what
    the window will give them back to, the window itself) before those act on them, not only the window's.

    A panel shown in front of the dialog (the paused-communication cover) keeps the keys it takes.

    The dialog owns it and calls visibilityChanged() from its own.

    Thread: message thread.
*/
class OverlayKeys final : private juce::FocusChangeListener, private juce::KeyListener
{
public:
    /** keyTaker: what takes the dialog's keys (null: the dialog takes none); onKey: the dialog's answer to a key that
        reached a panel it covers when keyTaker could not take the keys (the window has none to give), true when it
        used the key. */
    OverlayKeys (juce::Component& dialog, std::function<juce::Component*()> keyTaker,
                 std::function<bool (const juce::KeyPress&)> onKey);
    ~OverlayKeys() override;

    /** The dialog was shown or hidden: it watches its window while it shows. */
    void visibilityChanged();

    /** True for a component of the dialog's window that the shown dialog covers: the user cannot have chosen it. The
        window itself counts, when it took the keys. */
    bool covers (const juce::Component* component) const;

private:
    // juce::FocusChangeListener
    void globalFocusChanged (juce::Component* focused) override;

    // juce::KeyListener
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

    /** Hears the component's keys until the dialog hides. */
    void listenTo (juce::Component* component);
    void stopListening();

    juce::Component& dialog;
    std::function<juce::Component*()> keyTaker;
    std::function<bool (const juce::KeyPress&)> onKey;
    std::vector<juce::Component::SafePointer<juce::Component>> heard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlayKeys)
};
} // namespace zr4
