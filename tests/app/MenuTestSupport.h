#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4::test
{
/** The menu depth first, one line per entry: "Sub-menu/Item", "-" for a separator, "Sub-menu/" for the sub-menu
    itself; " (off)" marks a disabled entry, " (ticked)" a ticked one, " (icon)" one with a picture. Sub-menus show as
   the framework shows them: one without an enabled item is off whatever its own flag says. */
inline juce::StringArray describeMenu (const juce::PopupMenu& menu, const juce::String& path = {})
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            lines.add (path + "-");
            continue;
        }

        const bool subMenu = item.subMenu != nullptr;
        const bool enabled = item.isEnabled && (! subMenu || item.subMenu->containsAnyActiveItems());
        lines.add (path + item.text + (subMenu ? "/" : "") + (enabled ? "" : " (off)") +
                   (item.isTicked ? " (ticked)" : "") + (item.image != nullptr ? " (icon)" : ""));
        if (subMenu)
            lines.addArray (describeMenu (*item.subMenu, path + item.text + "/"));
    }
    return lines;
}

/** The lines without their state marks. */
inline juce::StringArray menuTexts (const juce::StringArray& lines)
{
    juce::StringArray texts;
    for (auto line : lines)
        texts.add (line.replace (" (off)", "").replace (" (ticked)", "").replace (" (icon)", ""));
    return texts;
}

/** The entry with this text, searched depth first; null when there is none. */
inline const juce::PopupMenu::Item* findMenuItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();

    return nullptr;
}
} // namespace zr4::test
