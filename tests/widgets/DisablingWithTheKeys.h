#pragma once

// Small trees of components in a window, some of them disabled, or enabled again, while one of them has the keys:
// compiled into the tests against the build's patched juce_gui_basics, and into StockJuceFocusOracle against JUCE's
// juce_gui_basics as installed, so that the two can be held side by side. Each tree gives a record of what its
// components heard, each focus gained or lost (with where the keys were as it was lost) and each change of whether
// they were within a component, and, after each step, which component had the keys. The window is a stand-in that
// always has the display's focus, so the trees need no window manager, and nothing else on the display changes a
// record.
#include "support/StandInWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace zr4::testing
{
struct DisablingCase
{
    const char* what;

    /** Names, "*" after one that wants the keys, the children of each in brackets after it. The first is the
        window's. */
    const char* tree;

    /** "grab", "disable" or "enable", and a component's name. */
    std::vector<const char*> steps;

    /** Where the keys should be at the end, in a tree JUCE as installed left with the keys given to nobody at some
        step; nullptr in one where it always left them with a component, and the build must give it the same record. */
    const char* keysGoTo;
};

inline const std::vector<DisablingCase>& disablingCases()
{
    static const std::vector<DisablingCase> cases = {
        { "a dialog's control in a group of a page, disabled",
          "window (dialog* (page (group (control*))))",
          { "grab control", "disable control" },
          "dialog" },
        { "that control's group disabled",
          "window (dialog* (page (group (control*))))",
          { "grab control", "disable group" },
          "dialog" },
        { "that control's page disabled: the dialog, the page's parent, takes the keys",
          "window (dialog* (page (group (control*))))",
          { "grab control", "disable page" },
          nullptr },
        { "a control straight in its dialog disabled: the dialog takes the keys",
          "window (dialog* (control*))",
          { "grab control", "disable control" },
          nullptr },
        { "a control in a list that takes the keys itself disabled: the list takes them",
          "window (dialog* (list* (control*)))",
          { "grab control", "disable control" },
          nullptr },
        { "a control beside another in its group disabled: the other takes the keys",
          "window (dialog* (page (group (first* second*))))",
          { "grab first", "disable first" },
          "second" },
        { "a control disabled, its dialog not wanting the keys: the control of the next page takes them",
          "window (dialog (first-page (first*) second-page (second*)))",
          { "grab first", "disable first" },
          "second" },
        { "a dialog that wants the keys disabled as its control has them: the window's next control takes them",
          "window (dialog* (control*) button*)",
          { "grab control", "disable dialog" },
          "button" },
        { "a control disabled where no other component takes the keys: nobody has them",
          "window (page (control*))",
          { "grab control", "disable control" },
          "nobody" },
        { "a control disabled as another has the keys: it keeps them",
          "window (dialog* (page (group (first* second*))))",
          { "grab second", "disable first" },
          nullptr },
        { "a group disabled as its dialog has the keys",
          "window (dialog* (page (group (control*))))",
          { "grab dialog", "disable group" },
          nullptr },
        { "a group disabled as nobody has the keys",
          "window (dialog* (page (group (control*))))",
          { "disable group" },
          nullptr },
        { "the window, wanting the keys, disabled as it has them: nobody has them",
          "window* (dialog (control*))",
          { "grab window", "disable window" },
          "nobody" },
        { "a disabled control enabled again: the keys stay with the dialog",
          "window (dialog* (page (group (control*))))",
          { "grab control", "disable control", "enable control" },
          "dialog" },
        { "a group disabled, enabled again, its control given the keys, and disabled again",
          "window (dialog* (page (group (control*))))",
          { "disable group", "enable group", "grab control", "disable group" },
          "dialog" },
        { "a control disabled, enabled and disabled again as another has the keys",
          "window (dialog* (page (group (first* second*))))",
          { "grab first", "disable second", "enable second", "disable second" },
          nullptr },
    };
    return cases;
}

namespace disabling
{
struct Log
{
    std::vector<std::string> lines;
    bool open = true;

    void add (const juce::String& line)
    {
        if (open)
            lines.push_back (line.toStdString());
    }
};

inline juce::String nameOf (const juce::Component* c)
{
    return c == nullptr ? juce::String ("nobody") : c->getName();
}

inline juce::String causeOf (juce::Component::FocusChangeType cause)
{
    switch (cause)
    {
    case juce::Component::focusChangedByMouseClick:
        return "by a click";
    case juce::Component::focusChangedByTabKey:
        return "by Tab";
    case juce::Component::focusChangedDirectly:
        return "directly";
    }
    return "by a cause of number " + juce::String ((int) cause);
}

template <typename Base>
struct Recorded final : Base
{
    Recorded (const juce::String& name, bool wantsKeys, Log& l)
        : log (l)
    {
        this->setName (name);
        this->setWantsKeyboardFocus (wantsKeys);
    }

    void focusGained (juce::Component::FocusChangeType cause) override
    {
        log.add (this->getName() + " gained the keys " + causeOf (cause));
    }

    void focusLost (juce::Component::FocusChangeType cause) override
    {
        log.add (this->getName() + " lost the keys " + causeOf (cause) + " to " +
                 nameOf (juce::Component::getCurrentlyFocusedComponent()));
    }

    void focusOfChildComponentChanged (juce::Component::FocusChangeType cause) override
    {
        // JUCE tells the component itself as well as each parent of it: "within" is the component or a child.
        log.add ("the keys " + juce::String (this->hasKeyboardFocus (true) ? "came within " : "left ") +
                 this->getName() + " " + causeOf (cause));
    }

    Log& log;
};

/** A case's tree in a window on the desktop, for as long as it lives. */
class Tree final
{
public:
    explicit Tree (const char* description)
    {
        auto tokens =
            juce::StringArray::fromTokens (juce::String (description).replace ("(", " ( ").replace (")", " ) "), false);
        tokens.removeEmptyStrings();

        auto root = std::make_unique<Recorded<StandInWindow>> (nameIn (tokens[0]), tokens[0].endsWith ("*"), log);
        window = root.get();
        components.push_back (std::move (root));

        if (int at = 1; tokens[at] == "(")
            addChildren (*window, tokens, ++at);

        window->setBounds (40, 40, 320, layOut (*window, 320));
        window->addToDesktop (0);
        window->setVisible (true);
    }

    ~Tree()
    {
        log.open = false;
        window->removeFromDesktop();

        // Children before their parents, as the members of a program's components go.
        while (! components.empty())
            components.pop_back();
    }

    juce::Component* find (const juce::String& name) const
    {
        for (const auto& c : components)
            if (c->getName() == name)
                return c.get();
        return nullptr;
    }

    Log log;

private:
    static juce::String nameIn (const juce::String& token) { return token.trimCharactersAtEnd ("*"); }

    /** Adds the named components up to the closing bracket, with the children each is followed by. */
    void addChildren (juce::Component& parent, const juce::StringArray& tokens, int& at)
    {
        juce::Component* last = nullptr;

        for (; at < tokens.size(); ++at)
        {
            if (tokens[at] == ")")
                return;

            if (tokens[at] == "(" && last != nullptr)
            {
                addChildren (*last, tokens, ++at);
                continue;
            }

            auto child =
                std::make_unique<Recorded<juce::Component>> (nameIn (tokens[at]), tokens[at].endsWith ("*"), log);
            last = child.get();
            parent.addAndMakeVisible (*last);
            components.push_back (std::move (child));
        }
    }

    /** Stacks each component's children one below the other, as the program's pages stack their rows. */
    static int layOut (juce::Component& c, int width)
    {
        int y = 4;
        for (auto* child : c.getChildren())
        {
            const auto height = layOut (*child, width - 8);
            child->setBounds (4, y, width - 8, height);
            y += height + 4;
        }
        return c.getNumChildComponents() == 0 ? 20 : y;
    }

    juce::Component* window = nullptr;
    std::vector<std::unique_ptr<juce::Component>> components;
};
} // namespace disabling

/** What one tree heard, in order; each step ends in a line "keys with <name>", or "keys with nobody". */
inline std::vector<std::string> recordOf (const DisablingCase& c)
{
    juce::Component::unfocusAllComponents();
    disabling::Tree tree (c.tree);

    for (const auto* step : c.steps)
    {
        const auto words = juce::StringArray::fromTokens (step, false);
        auto* component = tree.find (words[1]);

        if (component == nullptr || ! juce::StringArray{ "grab", "disable", "enable" }.contains (words[0]))
            tree.log.add (juce::String ("no such step: ") + step);
        else if (words[0] == "grab")
            component->grabKeyboardFocus();
        else
            component->setEnabled (words[0] == "enable");

        tree.log.add ("keys with " + disabling::nameOf (juce::Component::getCurrentlyFocusedComponent()));
    }

    return tree.log.lines;
}
} // namespace zr4::testing
