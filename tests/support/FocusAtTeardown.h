#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <typeinfo>

namespace zr4::test
{
//==============================================================================
/**
    Watches a component and everything inside it while it is deleted, and notes each part that goes with the
    keyboard focus on it or inside it. Such a part hands the focus to its parent as it goes, and the parent's focus
    callbacks then run, on an owner whose members may be half destroyed. A teardown that lets go of the focus
    before any member goes notes nothing.

    Made after the parts exist, and kept until they are gone; parts added later are not watched.
*/
class FocusAtTeardown final : private juce::ComponentListener
{
public:
    explicit FocusAtTeardown (juce::Component& root) { watch (root); }

    ~FocusAtTeardown() override
    {
        for (auto& part : watched)
            part.first->removeComponentListener (this);
    }

    /** "<part> went with the focus on <part inside it>", in the order the parts went. */
    const juce::StringArray& getNoted() const noexcept { return noted; }

private:
    void watch (juce::Component& part)
    {
        watched[&part] = describe (part);
        part.addComponentListener (this);
        for (auto* child : part.getChildren())
            watch (*child);
    }

    static juce::String describe (const juce::Component& part)
    {
        if (part.getComponentID().isNotEmpty())
            return part.getComponentID();
        if (part.getName().isNotEmpty())
            return part.getName();
        return typeid (part).name();
    }

    // What goes is past its own class's destructor here: only what juce::Component holds is read.
    void componentBeingDeleted (juce::Component& part) override
    {
        if (part.hasKeyboardFocus (true))
        {
            const auto focused = watched.find (juce::Component::getCurrentlyFocusedComponent());
            noted.add (watched[&part] + " went with the focus on " +
                       (focused != watched.end() ? focused->second : juce::String ("a part added later")));
        }
        watched.erase (&part);
    }

    std::map<juce::Component*, juce::String> watched;
    juce::StringArray noted;
};
} // namespace zr4::test
